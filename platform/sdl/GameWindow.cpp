#include "platform/sdl/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/core/ShownFrame.h"
#include "platform/core/View.h"
#include "platform/sdl/CopyPreparation.h"
#include "platform/sdl/FramePlacement.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// The smallest window, in screen points, the player can shrink it to.
constexpr int kSmallestWindow = 120;

// The zoom that shows the whole frame on the screen's usable area, never enlarged.
float zoomToFit(Size frame) {
  SDL_Rect usable{0, 0, 0, 0};
  // Half size is the fallback when the display's usable area is unknown.
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 0.5f;
  // Leave room for the window's title bar and borders.
  const float fit = std::min(0.9f * static_cast<float>(usable.w) / frame.width, 0.9f * static_cast<float>(usable.h) / frame.height);
  // The tighter side decides: a 1000 x 2000 frame on a 1920 x 1040 area gives min(1.728, 0.468),
  // so 0.468.
  return std::min(1.0f, fit);
}

// Whether SDL runs on a driver with no screen behind it although nobody asked
// for one: without a display SDL falls back to its offscreen driver, whose
// window nobody sees. Naming the driver in SDL_VIDEODRIVER still picks it.
bool onlyAnInvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy") return false;
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !chosen || std::string_view(chosen).find(name) == std::string_view::npos;
}

}  // namespace

GameWindow::GameWindow(const char* title, Size frame, std::optional<float> zoom, std::optional<WindowDrawing> drawing) {
  if (onlyAnInvisibleDriver()) {
    log("cannot open the window: SDL found no display to show it on (see DISPLAY or WAYLAND_DISPLAY); run "
        "with --headless to play without a window");
    return;
  }
  zoom_ = zoom.value_or(zoomToFit(frame));
  const int width = std::max(1, static_cast<int>(std::lround(frame.width * zoom_)));
  const int height = std::max(1, static_cast<int>(std::lround(frame.height * zoom_)));
  // The first click into an inactive window is a touch too, as on a phone.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
  if (!window_) {
    log("cannot open the window: %s", SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_.get(), kSmallestWindow, kSmallestWindow);
  const char* namedRenderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (drawing.value_or(namedRenderer && *namedRenderer ? WindowDrawing::Renderer : WindowDrawing::Canvas) ==
      WindowDrawing::Canvas) {
    // Else SDL may show the window's pixels through a texture of an OpenGL
    // renderer, which redraws the whole window for any change (and, on a
    // driver drawing in software, costs more than the game's frame itself).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_.get())) {
      canvas_.emplace();
      debugLog("drawing with the game's canvas, again where frames change");
      return;
    }
    log("cannot draw into the window's pixels (%s): drawing with SDL's renderer instead", SDL_GetError());
  }
  renderer_ = shareRenderer(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) renderer_ = shareRenderer(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) {
    log("cannot draw into the window: %s", SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) debugLog("drawing with SDL's %s renderer", info.name);
}

void GameWindow::show(const std::string& title) {
  SDL_SetWindowTitle(window_.get(), title.c_str());
  SDL_ShowWindow(window_.get());
}

bool GameWindow::present(const View& view, const ShownFrame& frame, bool whole) {
  if (canvas_) return presentCanvas(view, frame, whole);
  if (!renderer_) return false;
  const Size frameSize = view.frameSize();
  const FramePlacement placed = rendererPlacement(view);
  const SDL_Rect shown{static_cast<int>(std::lround(placed.offset.x)), static_cast<int>(std::lround(placed.offset.y)),
                       static_cast<int>(std::lround(frameSize.width * placed.scale)),
                       static_cast<int>(std::lround(frameSize.height * placed.scale))};
  SDL_RenderSetViewport(renderer_.get(), &shown);
  SdlRenderer renderer(renderer_, view, placed.scale, &pictures_);
  // The clear covers the bars too: it ignores the viewport.
  renderer.clear({0, 0, 0, 255});
  frame.replay(renderer);
  SDL_RenderPresent(renderer_.get());
  pictures_.endFrame();
  return true;
}

bool GameWindow::presentCanvas(const View& view, const ShownFrame& frame, bool whole) {
  // Made anew after the window changed size, when the old pixels are gone.
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (!surface) {
    if (!surfaceLost_) log("cannot draw into the window: %s", SDL_GetError());
    surfaceLost_ = true;
    return false;
  }
  surfaceLost_ = false;
  const SDL_Point size{surface->w, surface->h};
  whole = whole || surface != surface_ || size.x != surfaceSize_.x || size.y != surfaceSize_.y;
  surface_ = surface;
  surfaceSize_ = size;
  const FramePlacement placed =
      FramePlacement::of(view.frameSize(), {static_cast<float>(size.x), static_cast<float>(size.y)});
  const std::vector<SDL_Rect> areas = canvas_->draw(view, frame, placed.scale, whole);
  if (areas.empty()) return false;
  const SDL_Point at{static_cast<int>(std::lround(placed.offset.x)), static_cast<int>(std::lround(placed.offset.y))};
  // The bars beside or above the frame, when all of the window is drawn.
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  std::vector<SDL_Rect> shown;
  for (const SDL_Rect& area : areas) {
    const SDL_Rect target = canvas_->copyTo(*surface, area, at);
    if (target.w > 0 && target.h > 0) shown.push_back(target);
  }
  const int updated = whole ? SDL_UpdateWindowSurface(window_.get())
                            : SDL_UpdateWindowSurfaceRects(window_.get(), shown.data(), static_cast<int>(shown.size()));
  if (updated != 0) debugLog("cannot show the window's pixels: %s", SDL_GetError());
  return updated == 0;
}

void GameWindow::prepare(const View& view, Scene& scene, const Texture& texture) {
  if (canvas_) {
    canvas_->prepare(view, scene, texture);
    return;
  }
  if (!renderer_) return;
  SdlRenderer renderer(renderer_, view, rendererPlacement(view).scale, &pictures_);
  // SDL's software renderer draws pictures from copies at the sizes drawn, a graphics card from its upload.
  CopyPreparation copies(renderer, texture);
  scene.visit(copies, Transform{}, 255);
  renderer.uploadAhead(texture);
}

FramePlacement GameWindow::rendererPlacement(const View& view) const {
  // In the renderer's pixels, which outnumber the window's units on a high-density screen.
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  return FramePlacement::of(view.frameSize(), {static_cast<float>(outputWidth), static_cast<float>(outputHeight)});
}

Size GameWindow::frameOfItsShape() const { return size() / zoom_; }

Size GameWindow::size() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace platform
