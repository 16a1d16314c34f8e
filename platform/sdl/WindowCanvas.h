#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/sdl/DrawnBoxes.h"
#include "platform/sdl/SoftwareCanvas.h"

namespace platform {

class Scene;
class ShownFrame;
class Texture;
class View;

// The frame a window shows, drawn by the game's own software canvas at the
// window's scale, and drawn again only where it changed: the pixels of the
// draws that moved, changed picture, tint or order, came or went since the
// frame drawn before (see DrawnBoxes), in a few rectangles (see
// mergedAreas). A frame whose changes land on the same whole pixels draws
// nothing. Where most of the frame changed it is drawn whole, in one pass.
class WindowCanvas {
 public:
  // The most rectangles a frame is drawn in, each a pass over its draws.
  static constexpr std::size_t kMostAreas = 8;

  // Draws frame (its last update()) through view at scale canvas pixels per
  // frame pixel, on a canvas of the frame's size times scale (a new one when
  // that differs, drawn whole), where it changed since the last draw, or all
  // of it when whole. The canvas's areas drawn; none when nothing changed.
  std::vector<SDL_Rect> draw(const View& view, const ShownFrame& frame, float scale, bool whole);
  // Makes ahead the copies of texture (decoded) that drawing scene through
  // view at the last draw's scale would make, so that scene's first frame only draws.
  void prepare(const View& view, Scene& scene, const Texture& texture);
  // Copies area of the canvas to target, its corner at at (see SoftwareCanvas::copyTo); only after a draw.
  SDL_Rect copyTo(SDL_Surface& target, const SDL_Rect& area, SDL_Point at) { return canvas_->copyTo(target, area, at); }
  // The canvas of the last draw, none before.
  SoftwareCanvas* canvas() { return canvas_ ? &*canvas_ : nullptr; }

 private:
  std::optional<SoftwareCanvas> canvas_;
  int width_ = 0;
  int height_ = 0;
  float scale_ = 0;
  // What the canvas shows, to be compared with the next frame.
  std::optional<DrawnBoxes> shown_;
};

}  // namespace platform
