/*
 * Keeps one 32-bit surface that SDL's software renderer and the canvas frame both draw into, and
 * hands its pixels out as a copy, a single colour or a PNG. A draw wraps the shared renderer, the
 * frame and the kept pictures in a short-lived SdlRenderer, runs the scene through it once or
 * twice, then lands what is pending. SDL queues its drawing, so the methods that read pixels flush
 * the renderer first. A set renderer implies that the surface and frame exist too, which is why
 * the other methods test it before drawing or copying.
 */
#include "platform/sdl/SoftwareCanvas.h"

#include <cstring>

#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/sdl/CopyPreparation.h"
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
  if (!renderer_ || !stage.view()) return;
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  drawAreas(*stage.view(), 1, [&stage](Renderer& renderer) { stage.render(renderer); }, std::span(&whole, 1));
}

void SoftwareCanvas::drawAreas(const View& view, float scale, const std::function<void(Renderer&)>& scene,
                               std::span<const SDL_Rect> areas) {
  if (!renderer_ || areas.empty()) return;
  SdlRenderer renderer(renderer_, *frame_, view, &pictures_, scale);
  const auto drawAll = [&] {
    for (const SDL_Rect& area : areas) {
      // The limit comes before the clear, because on a canvas the clear covers just the area drawn
      // in; pixels outside it keep their earlier content.
      renderer.limitTo(area);
      renderer.clear({0, 0, 0, 255});
      scene(renderer);
    }
  };
  drawAll();
  // Pictures not decoded yet were left out: the copies of their areas are
  // made, each sheet decoded once, and the frame is drawn again.
  if (renderer.makeMissingCopies()) drawAll();
  frame_->flush();
  SDL_RenderFlush(renderer_.get());
  // Counted once per call, after a possible second pass, so drawing the scene twice still ages the
  // kept pictures by one frame.
  pictures_.endFrame();
}

void SoftwareCanvas::prepareCopies(const View& view, float scale, const std::function<void(Renderer&)>& scene,
                                   const Texture& texture) {
  // Copies are made here from pixels already decoded, so an undecoded texture is left to the next
  // draw.
  if (!renderer_ || texture.needsDecoding()) return;
  SdlRenderer renderer(renderer_, *frame_, view, &pictures_, scale);
  CopyPreparation preparation(renderer, texture);
  scene(preparation);
  if (!preparation.drawnWhole()) renderer.letGoOfCopiedPixels(texture);
}

SDL_Rect SoftwareCanvas::copyTo(SDL_Surface& target, const SDL_Rect& area, SDL_Point at) {
  if (!renderer_) return {};
  SDL_RenderFlush(renderer_.get());
  const SDL_Rect canvas{0, 0, surface_->w, surface_->h};
  const SDL_Rect bounds{0, 0, target.w, target.h};
  SDL_Rect source;
  SDL_Rect written;
  if (!SDL_IntersectRect(&area, &canvas, &source)) return {};
  // Clipped twice, to the canvas and then to the target. With a 100x80 canvas and target, area
  // {90,70,20,20} and at {-95,0}, source becomes {90,70,10,10}, placed {-5,70,10,10} and written
  // {0,70,5,10}; taking at off again gives source {95,70,5,10}.
  const SDL_Rect placed{source.x + at.x, source.y + at.y, source.w, source.h};
  if (!SDL_IntersectRect(&placed, &bounds, &written)) return {};
  source = {written.x - at.x, written.y - at.y, written.w, written.h};
  // A window of 32-bit pixels in the canvas's byte order, with or without alpha, takes them row by row.
  const Uint32 format = target.format->format;
  if ((format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(&target)) {
    SDL_SetSurfaceBlendMode(surface_.get(), SDL_BLENDMODE_NONE);
    // SDL_BlitSurface writes the clipped rectangle back into its last argument, so it gets a copy.
    SDL_Rect blitted = written;
    SDL_BlitSurface(surface_.get(), &source, &target, &blitted);
    return written;
  }
  const auto* from = static_cast<const std::uint8_t*>(surface_->pixels);
  auto* to = static_cast<std::uint8_t*>(target.pixels);
  const auto rowBytes = static_cast<std::size_t>(written.w) * 4;
  for (int row = 0; row < written.h; ++row) {
    // Rows are stepped by each surface's own pitch, which may exceed width times 4.
    std::memcpy(to + static_cast<std::ptrdiff_t>(written.y + row) * target.pitch + static_cast<std::ptrdiff_t>(written.x) * 4,
                from + static_cast<std::ptrdiff_t>(source.y + row) * surface_->pitch + static_cast<std::ptrdiff_t>(source.x) * 4,
                rowBytes);
  }
  return written;
}

const SDL_Surface& SoftwareCanvas::surface() {
  if (renderer_) SDL_RenderFlush(renderer_.get());
  return *surface_;
}

Color4B SoftwareCanvas::pixelAt(int x, int y) {
  // A point off the canvas reads as transparent black.
  if (!renderer_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  SDL_RenderFlush(renderer_.get());
  std::uint32_t value = 0;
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
