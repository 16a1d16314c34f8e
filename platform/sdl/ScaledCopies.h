#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sdl/PictureSpans.h"
#include "platform/sdl/RendererTexture.h"

namespace platform {

struct PixelData;

// Which copy of a picture: the area of the texture it comes from (stored
// turned a quarter clockwise when rotated) and the pixel size it is drawn at.
struct ScaledCopyKey {
  SDL_Rect source;
  bool rotated;
  int width;
  int height;

  bool operator==(const ScaledCopyKey& other) const {
    return source.x == other.source.x && source.y == other.source.y && source.w == other.source.w &&
           source.h == other.source.h && rotated == other.rotated && width == other.width && height == other.height;
  }
};

// Copies of one texture's areas, already scaled (and turned upright) to the
// pixel size they are drawn at, for the software renderer: it scales a copy
// through freshly allocated surfaces on every draw, while an unscaled copy is
// a plain blit. On a canvas, areas of a sheet drawn at their own size are
// copies too (cut out, not scaled), so the whole sheet need not stay
// decoded. The least recently drawn copies go first once a texture holds
// kMaxCopies or kMaxPixels, so an animated size cannot grow the cache without end.
class ScaledCopies {
 public:
  static constexpr std::size_t kMaxCopies = 64;
  // Room for a background scaled to a tall phone's screen (1707 x 2560 on 1440 x 3040).
  static constexpr std::int64_t kMaxPixels = 8 * 1024 * 1024;

  // A copy ready to draw: its pixels with their spans, which a software
  // canvas blits itself, and, once SDL draws it, its texture. Scaled copies
  // are ARGB8888; a cut-out keeps the picture's own R, G, B, A bytes (abgr).
  struct Copy {
    ScaledCopyKey key;
    SurfacePtr picture;
    bool abgr;
    PictureSpans spans;
    std::optional<RendererTexture> texture;
    std::uint64_t lastUse;
  };

  // The copy of key's area at key's size, when one is kept.
  std::shared_ptr<Copy> find(const ScaledCopyKey& key);
  // The copy of key's area of pixels at key's size, made now when missing;
  // null when it is larger than the whole budget or SDL failed.
  std::shared_ptr<Copy> copyOf(const PixelData& pixels, const ScaledCopyKey& key);
  // The copy's texture on renderer, uploaded on the first call; null when SDL refused it.
  static SDL_Texture* textureOf(const SharedRenderer& renderer, Copy& copy);
  std::size_t size() const { return copies_.size(); }

 private:
  void makeRoomFor(std::int64_t pixels);

  std::vector<std::shared_ptr<Copy>> copies_;
  std::int64_t pixels_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace platform
