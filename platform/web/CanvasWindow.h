#pragma once

#include "platform/core/Geometry.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class ShownFrame;
class Texture;
class View;

// The page's canvas as the game's window: an SDL window whose canvas holds
// the frame at one pixel per device pixel (the page's CSS lays it over the
// whole page), the WebGL renderer drawing into it, and what that renderer
// keeps of the pictures.
class CanvasWindow {
 public:
  // Sizes the canvas to frame device pixels; ok() is false, with a log line, when SDL could not.
  explicit CanvasWindow(Size frame);
  bool ok() const { return renderer_ != nullptr; }

  // Sizes the canvas to frame device pixels anew.
  void resize(Size frame);
  // Clears the canvas and draws the frame on screen through the view.
  void present(const View& view, const ShownFrame& frame);
  // Uploads up to rows more rows of texture ahead of its first draw through view (see SdlRenderer::uploadAhead); the rows left.
  int uploadAhead(const View& view, const Texture& texture, int rows);

 private:
  WindowPtr window_;
  SharedRenderer renderer_;
  // After the renderer, so the uploads it kept go while the renderer is there.
  DrawnPictures pictures_;
};

}  // namespace platform
