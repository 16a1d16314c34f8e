#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/ClipStack.h"
#include "platform/core/Renderer.h"
#include "platform/sdl/MissingCopies.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class CanvasFrame;
class DrawnPictures;
class View;
struct TextureUpload;

// Draws the scene through an SDL renderer (a window's or a software
// surface's). World points go through the view to frame pixels, then are
// multiplied by outputScale for a window shown larger or smaller than the frame.
// A texture is uploaded on its first draw and kept in its backend slot, so an
// unchanged picture or label costs one copy call per frame and no upload.
// With SDL's software renderer, pictures drawn at another size than their own
// are drawn from copies kept scaled to that size (see ScaledCopies); other
// renderers scale on the graphics card and get the upload itself, and the
// picture's decoded pixels are let go once it is uploaded. On a
// software canvas it blits upright pictures into the canvas frame itself,
// with SDL's arithmetic but skipping see-through runs, copying opaque ones
// and leaving out what later pictures cover (see CanvasFrame); SDL draws the
// rest. A canvas draws a sheet's areas from copies cut out at their size too,
// made after a frame's first pass from one decode of the sheet, which is then
// let go (see MissingCopies). Given the renderer's DrawnPictures, it notes
// each picture's frame there, so what no frame draws for a while is let go.
class SdlRenderer : public Renderer {
 public:
  // Draws with renderer, noting what it draws in pictures (when given), which
  // belongs to renderer; view and pictures must outlive this object.
  SdlRenderer(SharedRenderer renderer, const View& view, float outputScale = 1, DrawnPictures* pictures = nullptr);
  // Draws with canvasRenderer, SDL's software renderer of frame's canvas, and
  // blits into frame, at outputScale canvas pixels per frame pixel; all must
  // outlive this object, and the caller flushes frame once the scene is drawn.
  SdlRenderer(SharedRenderer canvasRenderer, CanvasFrame& frame, const View& view, DrawnPictures* pictures = nullptr,
              float outputScale = 1);

  void drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) override;
  void fillRect(const Rect& worldRect, Color4B color) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;

  // Clears the whole output with a colour (clips do not apply), on a canvas the area drawn in.
  void clear(Color4B color);
  // On a canvas, draws and clears only inside area (canvas pixels) from now on; every pixel there
  // comes out as drawing the whole canvas gives it.
  void limitTo(const SDL_Rect& area);
  // On a canvas, the first pass of a frame draws nothing that needs a
  // picture decoded, and only notes the copies it needs. Makes them, each
  // picture decoded once, and ends that pass: true when the frame must be
  // cleared and drawn again (which decodes the pictures drawn whole).
  bool makeMissingCopies();
  // Uploads a picture ahead of its first draw, as that draw would (decoding
  // it now unless it is); SDL's software renderer draws from copies made at
  // the sizes drawn instead, and makes nothing here.
  void uploadAhead(const Texture& texture);
  // With SDL's software renderer, makes now, from the picture's decoded
  // pixels, the copy that drawing region over worldRect would draw from,
  // drawing nothing; false when that draw needs the whole picture instead.
  bool prepareCopy(const TextureRegion& region, const Rect& worldRect);
  // Lets go of texture's decoded pixels, as a frame does once the copies of
  // all its areas are made, unless a canvas blits it whole or it was let go once already.
  void letGoOfCopiedPixels(const Texture& texture);
  // Uploads up to rows more of the picture's rows, top first, decoding it
  // first unless it is (nothing when rows is 0); a draw before the last row
  // uploads the rest. The rows left to upload afterwards: 0 once all are (or
  // on SDL's software renderer).
  int uploadAhead(const Texture& texture, int rows);
  // The rows of texture left to upload here: all of them before its upload starts, 0 once it is whole.
  int rowsToUpload(const Texture& texture) const;
  // The upload of texture to this renderer, or null before its first draw here.
  SDL_Texture* uploadOf(const Texture& texture) const;
  // How many scaled copies of texture this renderer keeps.
  std::size_t scaledCopiesOf(const Texture& texture) const;

 private:
  SDL_FRect toPixels(const Rect& worldRect) const;
  // The texture's upload here, made now (with nothing decoded) when missing,
  // and noted as drawn in this frame.
  TextureUpload& uploaded(const Texture& texture);
  TextureUpload* uploadFor(const Texture& texture) const;
  // The SDL texture of upload, made and uploaded whole now when it is not; null when SDL refused it.
  SDL_Texture* sdlTextureOf(TextureUpload& upload, const Texture& texture);
  // Makes upload's SDL texture unless it exists and uploads up to rows more
  // of the picture's rows into it; false when there is no texture (nothing
  // decoded, or SDL refused it).
  bool uploadRows(TextureUpload& upload, const Texture& texture, int rows);
  static int rowsToUpload(const TextureUpload& upload, const Texture& texture);
  // Whether the region is drawn over pixels from a copy at that size: when
  // scaled or turned, and on a canvas when a part of the picture at its own size.
  bool drawsFromCopy(const TextureRegion& region, const SDL_Rect& pixels) const;
  // Draws the region from its copy at the size of pixels (or notes it as
  // missing); false when it is not drawn from a copy or none can be made.
  bool drawFromCopy(TextureUpload& upload, const TextureRegion& region, const SDL_Rect& pixels, Color4B tint);
  // Blits the region at its own size into the canvas; false when it is not
  // one the canvas blits itself (scaled, turned, or no canvas).
  bool blitAtOwnSize(TextureUpload& upload, const TextureRegion& region, const SDL_Rect& pixels, Color4B tint);
  void applyClip();
  // Lets the blits held so far land before SDL draws.
  void beforeSdlDraw();

  SharedRenderer renderer_;
  const View& view_;
  float outputScale_;
  bool software_;
  DrawnPictures* pictures_;
  // Where pictures are blitted; null when SDL draws everything.
  CanvasFrame* frame_ = nullptr;
  // The clip in force after each push: the intersection with all enclosing clips.
  ClipStack clips_;
  // True while the clip holds no whole pixel, so nothing is drawn.
  bool clippedAway_ = false;
  // The canvas's pixels that the clip allows.
  SDL_Rect canvasClip_{};
  // On a canvas, the pixels drawn in: the whole canvas unless limited.
  std::optional<SDL_Rect> limit_;
  // True in a canvas frame's first pass, while copies of undecoded pictures are only noted.
  bool deferring_ = false;
  MissingCopies missing_;
  // Something was left out of the first pass.
  bool drawAgain_ = false;
};

}  // namespace platform
