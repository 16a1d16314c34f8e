#pragma once

#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class ShownFrame;
class Texture;
class View;

// The desktop's window onto the game: an SDL window showing the frame at a
// zoom, the renderer that draws into it (the graphics card's when there is
// one), and what that renderer keeps of the pictures. The player may resize
// and maximise it: the frame is then drawn whole, rescaled and centred, with
// black bars where the window's shape differs from the frame's.
class GameWindow {
 public:
  // Opens a hidden, resizable window of frame's size times zoom (the largest
  // zoom up to 1 that fits the screen when none is given) with its renderer;
  // ok() is false, with a log line, when SDL could not.
  GameWindow(const char* title, Size frame, std::optional<float> zoom);
  bool ok() const { return renderer_ != nullptr; }

  // Titles the window and shows it.
  void show(const std::string& title);
  // Clears the window, draws the frame on screen through the view, fitted to the window, and shows it.
  void present(const View& view, const ShownFrame& frame);
  // Uploads a picture ahead of its first frame, as that frame would.
  void prepare(const View& view, const Texture& texture);
  // The window's size in screen points.
  Size size() const;
  // The frame whose shape the window has now, at the zoom it was opened with
  // (for a frame that follows the window's shape).
  Size frameOfItsShape() const;
  // The SDL window, for what must be placed over it (a message box).
  SDL_Window* sdlWindow() const { return window_.get(); }

 private:
  WindowPtr window_;
  SharedRenderer renderer_;
  // After the renderer, so the uploads it kept go while the renderer is there.
  DrawnPictures pictures_;
  // Window units per frame pixel when the window was opened.
  float zoom_ = 1;
};

}  // namespace platform
