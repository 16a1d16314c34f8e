#pragma once

#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/sdl/DesktopOptions.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/FramePlacement.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/WindowCanvas.h"

namespace platform {

class Scene;
class ShownFrame;
class Texture;
class View;

// The desktop's window onto the game: an SDL window showing the frame at a
// zoom, drawn either by the game's canvas into the window's pixels, which
// SDL hands to the screen (the X server's shared memory) where they changed,
// or by an SDL renderer (the graphics card's when there is one), which draws
// whole frames into a back buffer and keeps its own copies of the pictures.
// The player may resize and maximise it: the frame is then rescaled and
// centred, with black bars where the window's shape differs from the frame's.
class GameWindow {
 public:
  // Opens a hidden, resizable window of frame's size times zoom (the largest
  // zoom up to 1 that fits the screen when none is given) drawn as drawing
  // says (unset: the canvas, unless SDL_RENDER_DRIVER names a renderer; a
  // renderer, with a log line, when SDL has no pixels of the window to hand
  // the canvas); ok() is false, with a log line, when SDL could not.
  GameWindow(const char* title, Size frame, std::optional<float> zoom, std::optional<WindowDrawing> drawing = {});
  bool ok() const { return renderer_ != nullptr || canvas_.has_value(); }
  // Whether the game's canvas draws the frames.
  bool drawsWithCanvas() const { return canvas_.has_value(); }

  // Titles the window and shows it.
  void show(const std::string& title);
  // Draws the frame on screen through the view, fitted to the window, and
  // shows it: the canvas draws where it changed since the frame shown before,
  // or whole when asked (the window lost its pixels) and at a new size; a
  // renderer draws it whole. False when nothing new was shown.
  bool present(const View& view, const ShownFrame& frame, bool whole);
  // Makes a decoded picture of scene ready ahead of scene's first frame, as
  // that frame would: a renderer uploads it, the canvas makes the copies the scene draws of it.
  void prepare(const View& view, Scene& scene, const Texture& texture);
  // The window's size in screen points.
  Size size() const;
  // The frame whose shape the window has now, at the zoom it was opened with
  // (for a frame that follows the window's shape).
  Size frameOfItsShape() const;
  // The SDL window, for what must be placed over it (a message box).
  SDL_Window* sdlWindow() const { return window_.get(); }

 private:
  bool presentCanvas(const View& view, const ShownFrame& frame, bool whole);
  // Where the renderer shows the frame in its output.
  FramePlacement rendererPlacement(const View& view) const;

  WindowPtr window_;
  // The window's drawing: one of them.
  std::optional<WindowCanvas> canvas_;
  SharedRenderer renderer_;
  // The window's pixels the canvas last drew into, to tell when SDL made new ones.
  const SDL_Surface* surface_ = nullptr;
  SDL_Point surfaceSize_{};
  bool surfaceLost_ = false;
  // After the renderer, so the uploads it kept go while the renderer is there.
  DrawnPictures pictures_;
  // Window units per frame pixel when the window was opened.
  float zoom_ = 1;
};

}  // namespace platform
