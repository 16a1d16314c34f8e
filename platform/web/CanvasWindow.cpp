#include "platform/web/CanvasWindow.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ShownFrame.h"
#include "platform/core/Texture.h"
#include "platform/core/View.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

int pixels(float length) { return std::max(1, static_cast<int>(std::lround(length))); }

// The pictures drawn off the canvas once uploaded: those of at least this many bytes.
constexpr long long kDrawnOffCanvasBytes = 1 << 20;

}  // namespace

CanvasWindow::CanvasWindow(Size frame) {
  // A tap is a touch, never a mouse click as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  window_.reset(SDL_CreateWindow("Glacimo Factory", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 pixels(frame.width), pixels(frame.height), 0));
  if (!window_) {
    log("cannot draw on the page's canvas: %s", SDL_GetError());
    return;
  }
  renderer_ = shareRenderer(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_ = shareRenderer(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    log("cannot draw on the page's canvas: %s", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) log("drawing with SDL's %s renderer", info.name);
}

void CanvasWindow::resize(Size frame) {
  if (window_) SDL_SetWindowSize(window_.get(), pixels(frame.width), pixels(frame.height));
}

void CanvasWindow::present(const View& view, const ShownFrame& frame) {
  if (!renderer_) return;
  SdlRenderer renderer(renderer_, view, 1, &pictures_);
  renderer.clear({0, 0, 0, 255});
  frame.replay(renderer);
  SDL_RenderPresent(renderer_.get());
  pictures_.endFrame();
}

int CanvasWindow::uploadAhead(const View& view, const Texture& texture, int rows) {
  if (!renderer_) return 0;
  SdlRenderer renderer(renderer_, view, 1, &pictures_);
  const int left = renderer.uploadAhead(texture, rows);
  // Small pictures (texts above all, which change often) cost the first frame that shows them little.
  const long long bytes = 4LL * texture.pixelWidth() * texture.pixelHeight();
  if (rows > 0 && left == 0 && bytes >= kDrawnOffCanvasBytes) {
    if (SDL_Texture* upload = renderer.uploadOf(texture)) drawOffCanvas(upload);
  }
  return left;
}

void CanvasWindow::drawOffCanvas(SDL_Texture* texture) {
  if (!scratch_) {
    SDL_Texture* made = SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1);
    if (!made) return;
    scratch_.emplace(renderer_, made);
  }
  if (SDL_SetRenderTarget(renderer_.get(), scratch_->get()) != 0) return;
  const SDL_Rect pixel{0, 0, 1, 1};
  SDL_RenderCopy(renderer_.get(), texture, &pixel, &pixel);
  SDL_RenderFlush(renderer_.get());
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  // Sent now rather than with the next frame's drawing.
  glFlush();
}

}  // namespace platform
