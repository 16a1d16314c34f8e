#pragma once

#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class Stage;

// The desktop's window onto the game: an SDL window showing the frame at a
// zoom, the renderer that draws into it (the graphics card's when there is
// one), and what that renderer keeps of the pictures.
class GameWindow {
 public:
  // Opens a hidden window of frame's size times zoom (the largest zoom up to
  // 1 that fits the screen when none is given) with its renderer; ok() is
  // false, with a log line, when SDL could not.
  GameWindow(const char* title, Size frame, std::optional<float> zoom);
  bool ok() const { return renderer_ != nullptr; }

  // Titles the window and shows it.
  void show(const std::string& title);
  // Clears the window, draws the stage's running scene through its view and shows the frame.
  void draw(Stage& stage);
  // The window's size in screen points.
  Size size() const;
  // The SDL window, for what must be placed over it (a message box).
  SDL_Window* sdlWindow() const { return window_.get(); }

 private:
  WindowPtr window_;
  SharedRenderer renderer_;
  // After the renderer, so the uploads it kept go while the renderer is there.
  DrawnPictures pictures_;
  // Window pixels per frame pixel: more than the zoom on a high-density screen.
  float outputScale_ = 1;
};

}  // namespace platform
