#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
// a plain blit. The least recently drawn copies go first once a texture holds
// kMaxCopies or kMaxPixels, so an animated size cannot grow the cache without end.
class ScaledCopies {
 public:
  static constexpr std::size_t kMaxCopies = 64;
  static constexpr std::int64_t kMaxPixels = 4 * 1024 * 1024;

  // A copy ready to draw; opaque when none of its pixels lets anything through,
  // so it can be copied without blending (the middle of a stretched panel).
  struct Found {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
  };

  // The copy of key's area of pixels at key's size, made now when missing; a
  // null texture when it is larger than the whole budget or SDL refused it.
  Found copyOf(const SharedRenderer& renderer, const PixelData& pixels, const ScaledCopyKey& key);
  std::size_t size() const { return copies_.size(); }

 private:
  struct Copy {
    ScaledCopyKey key;
    RendererTexture texture;
    bool opaque;
    std::uint64_t lastUse;
  };
  void makeRoomFor(std::int64_t pixels);

  std::vector<Copy> copies_;
  std::int64_t pixels_ = 0;
  std::uint64_t uses_ = 0;
};

}  // namespace platform
