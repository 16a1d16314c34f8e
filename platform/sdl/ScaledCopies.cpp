#include "platform/sdl/ScaledCopies.h"

#include <algorithm>
#include <cstddef>

#include "platform/sdl/ScaledPicture.h"

namespace platform {

namespace {

std::int64_t pixelCount(const ScaledCopyKey& key) { return static_cast<std::int64_t>(key.width) * key.height; }

bool isOpaque(const SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] >> 24) != 0xff) return false;
    }
  }
  return true;
}

}  // namespace

ScaledCopies::Found ScaledCopies::copyOf(const SharedRenderer& renderer, const PixelData& pixels, const ScaledCopyKey& key) {
  ++uses_;
  const auto found = std::find_if(copies_.begin(), copies_.end(), [&](const Copy& copy) { return copy.key == key; });
  if (found != copies_.end()) {
    found->lastUse = uses_;
    return {found->texture.get(), found->opaque};
  }
  const std::int64_t size = pixelCount(key);
  if (size > kMaxPixels) return {};
  const SurfacePtr scaled = scaledPicture(pixels, key.source, key.rotated, key.width, key.height);
  if (!scaled) return {};
  RendererTexture texture(renderer, SDL_CreateTexture(renderer.get(), kScaledPictureFormat, SDL_TEXTUREACCESS_STATIC,
                                                      key.width, key.height));
  if (!texture.get() || SDL_UpdateTexture(texture.get(), nullptr, scaled->pixels, scaled->pitch) != 0) return {};
  makeRoomFor(size);
  pixels_ += size;
  copies_.push_back({key, std::move(texture), isOpaque(*scaled), uses_});
  return {copies_.back().texture.get(), copies_.back().opaque};
}

void ScaledCopies::makeRoomFor(std::int64_t pixels) {
  while (!copies_.empty() && (copies_.size() >= kMaxCopies || pixels_ + pixels > kMaxPixels)) {
    const auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                         [](const Copy& a, const Copy& b) { return a.lastUse < b.lastUse; });
    pixels_ -= pixelCount(oldest->key);
    copies_.erase(oldest);
  }
}

}  // namespace platform
