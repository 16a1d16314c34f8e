#pragma once

#include <optional>

#include "platform/core/Geometry.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/RendererTexture.h"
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
  // The upload of a large picture finished, it is drawn once off the canvas, so the graphics library takes it in now too.
  int uploadAhead(const View& view, const Texture& texture, int rows);

 private:
  // Draws one pixel of texture into a texture of its own, off the canvas. The graphics library copies an
  // upload into its texture only when a draw first uses it, which would fall in the frame that shows it.
  void drawOffCanvas(SDL_Texture* texture);

  WindowPtr window_;
  SharedRenderer renderer_;
  // What drawOffCanvas draws into.
  std::optional<RendererTexture> scratch_;
  // After the renderer, so the uploads it kept go while the renderer is there.
  DrawnPictures pictures_;
};

}  // namespace platform
