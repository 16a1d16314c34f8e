#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/sdl/CanvasFrame.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class Renderer;
class Stage;
class Texture;
class View;

// An offscreen picture of the frame drawn by SDL's software renderer: the
// headless game's screenshots, and tests and benchmarks of drawing. What no
// frame has drawn for a while is let go (see DrawnPictures).
class SoftwareCanvas {
 public:
  // A black canvas of width x height pixels whose frames workers threads draw
  // (see CanvasFrame); ok() is false when SDL could not make it.
  SoftwareCanvas(int width, int height, int workers = BandWorkers::defaultCount());
  bool ok() const { return renderer_ != nullptr; }
  // How many threads draw its frames.
  int workers() const { return frame_ ? frame_->workers() : 1; }

  // Clears the canvas and draws the stage's running scene through its view.
  void draw(Stage& stage);
  // Clears areas of the canvas (in its pixels) and draws into them what scene
  // draws, through view at scale canvas pixels per frame pixel: each pixel
  // there as a whole frame's drawing gives it, every other pixel kept.
  void drawAreas(const View& view, float scale, const std::function<void(Renderer&)>& scene,
                 std::span<const SDL_Rect> areas);
  // Makes ahead, from texture's decoded pixels, the copies that drawing what
  // scene draws through view at scale would draw texture from, drawing
  // nothing; then lets the pixels go when no draw needs them whole, as a frame would.
  void prepareCopies(const View& view, float scale, const std::function<void(Renderer&)>& scene, const Texture& texture);
  // The canvas's pixels, with everything drawn so far landed.
  const SDL_Surface& surface();
  // Copies area of the canvas to target, the canvas's corner at at in target,
  // as they are (no blending; a window ignores alpha); the pixels of target written.
  SDL_Rect copyTo(SDL_Surface& target, const SDL_Rect& area, SDL_Point at);
  // The canvas's renderer, for drawing by hand.
  const SharedRenderer& renderer() const { return renderer_; }
  // The colour of one pixel (origin top-left); finishes pending drawing first.
  Color4B pixelAt(int x, int y);
  // Writes the canvas as a PNG file; false with a log line on failure.
  bool savePng(const std::string& path);

 private:
  SurfacePtr surface_;
  SharedRenderer renderer_;
  // The blits of the frame being drawn; kept so its buffers serve every frame.
  std::optional<CanvasFrame> frame_;
  // After the renderer, so what it kept goes while the renderer is there.
  DrawnPictures pictures_;
};

}  // namespace platform
