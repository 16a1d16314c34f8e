/*
 * Numbers textures and manages their decoded pixels: pixels() makes them on demand, adoptPixels()
 * never overwrites them, and releasePixels() drops them.
 */
#include "platform/core/Texture.h"

#include <atomic>

namespace platform {

std::uint64_t Texture::nextSerial() {
  // Pictures may be made on a loading thread too.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

const std::shared_ptr<const PixelData>& Texture::pixels() const {
  if (!pixels_ && decoder_ && !decodeFailed_) {
    pixels_ = decoder_();
    decodeFailed_ = pixels_ == nullptr;
  }
  return pixels_;
}

void Texture::adoptPixels(std::shared_ptr<const PixelData> pixels) const {
  if (pixels_ || !pixels) return;
  pixels_ = std::move(pixels);
}

void Texture::releasePixels() const {
  // Without a decoder nothing could make the pixels again, so they stay.
  if (decoder_) pixels_.reset();
}

}  // namespace platform
