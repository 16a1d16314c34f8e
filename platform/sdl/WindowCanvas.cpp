#include "platform/sdl/WindowCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/ShownFrame.h"
#include "platform/core/View.h"
#include "platform/sdl/MergedAreas.h"

namespace platform {

namespace {

// Past this share of the canvas, one pass over the whole frame costs less than passes over its parts.
constexpr double kWholeShare = 0.6;

}  // namespace

void WindowCanvas::prepare(const View& view, Scene& scene, const Texture& texture) {
  if (!canvas_ || !canvas_->ok()) return;
  canvas_->prepareCopies(view, scale_, [&scene](Renderer& renderer) { scene.visit(renderer, Transform{}, 255); }, texture);
}

std::vector<SDL_Rect> WindowCanvas::draw(const View& view, const ShownFrame& frame, float scale, bool whole) {
  const int width = std::max(1, static_cast<int>(std::lround(view.frameSize().width * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(view.frameSize().height * scale)));
  if (!canvas_ || width != width_ || height != height_ || scale != scale_) {
    // What the old canvas kept is let go before a new one takes its memory.
    shown_.reset();
    canvas_.reset();
    canvas_.emplace(width, height);
    width_ = width;
    height_ = height;
    scale_ = scale;
    whole = true;
  }
  if (!canvas_->ok()) return {};
  DrawnBoxes boxes(view, scale, width, height);
  frame.replay(boxes);
  const SDL_Rect all{0, 0, width, height};
  std::vector<SDL_Rect> areas;
  if (whole || !shown_) {
    areas = {all};
  } else {
    areas = mergedAreas(boxes.changesSince(*shown_), kMostAreas);
    if (static_cast<double>(pixelsOf(areas)) > kWholeShare * width * height) areas = {all};
  }
  shown_.emplace(std::move(boxes));
  if (!areas.empty()) canvas_->drawAreas(view, scale, [&frame](Renderer& renderer) { frame.replay(renderer); }, areas);
  return areas;
}

}  // namespace platform
