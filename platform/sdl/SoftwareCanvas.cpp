/*
 * Draws a stage into an ARGB8888 surface in memory and reads the result back as single colours or
 * as a PNG. The renderer draws straight into that surface, so the surface is made first. draw()
 * ends by flushing the frame and then the renderer; the readers flush the renderer again, because
 * callers can also draw through it by hand.
 */
#include "platform/sdl/SoftwareCanvas.h"

#include <cstring>

#include "platform/core/Stage.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SurfacePng.h"
#include "platform/services/Log.h"

namespace platform {

SoftwareCanvas::SoftwareCanvas(int width, int height, int workers)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
  if (!surface_) {
    log("cannot make a %dx%d canvas: %s", width, height, SDL_GetError());
    return;
  }
  renderer_ = shareRenderer(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) log("cannot make a software renderer: %s", SDL_GetError());
  frame_.emplace(*surface_, workers);
}

void SoftwareCanvas::draw(Stage& stage) {
  // A renderer_ that is set means surface_ and frame_ are set too, so this one check covers all
  // three.
  if (!renderer_ || !stage.view()) return;
  SdlRenderer renderer(renderer_, *frame_, *stage.view(), &pictures_);
  renderer.clear({0, 0, 0, 255});
  stage.render(renderer);
  // Pictures not decoded yet were left out: the copies of their areas are
  // made, each sheet decoded once, and the frame is drawn again.
  if (renderer.makeMissingCopies()) {
    // Starts from black again, or translucent pictures would blend over their own first pass.
    renderer.clear({0, 0, 0, 255});
    stage.render(renderer);
  }
  frame_->flush();
  SDL_RenderFlush(renderer_.get());
  pictures_.endFrame();
}

Color4B SoftwareCanvas::pixelAt(int x, int y) {
  if (!renderer_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  SDL_RenderFlush(renderer_.get());
  std::uint32_t value = 0;
  // Rows are pitch bytes apart, which can be more than width * 4.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
  Color4B color;
  SDL_GetRGBA(value, surface_->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

bool SoftwareCanvas::savePng(const std::string& path) {
  if (!renderer_) return false;
  SDL_RenderFlush(renderer_.get());
  return savePngInPlace(*surface_, path);
}

}  // namespace platform
