#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/sdl/PictureSpans.h"
#include "platform/sdl/RendererTexture.h"
#include "platform/sdl/ScaledCopies.h"

namespace platform {

struct PixelData;

// A picture drawn by one SDL renderer: its upload, made when SDL first draws
// it, the whole pixels and their spans, kept once a canvas blits the whole
// picture itself, and the copies of its areas at the sizes they are drawn.
struct TextureUpload {
  std::weak_ptr<SDL_Renderer> owner;
  std::shared_ptr<const PixelData> pixels;
  // Whether no pixel lets anything through; known once the whole picture is uploaded.
  bool opaque = false;
  std::optional<RendererTexture> texture;
  // While the texture is uploaded a band of rows at a time: its pixels, and the rows uploaded so far.
  std::shared_ptr<const PixelData> uploading;
  int rowsUploaded = 0;
  std::optional<PictureSpans> spans;
  ScaledCopies scaled;
  // The decoded pixels were let go once its copies were made; a picture that
  // needs new copies after that keeps them (it shows areas that change).
  bool pixelsLetGo = false;
  // The frame it was last drawn in, counted by the renderer's DrawnPictures.
  std::uint64_t lastDrawn = 0;
};

}  // namespace platform
