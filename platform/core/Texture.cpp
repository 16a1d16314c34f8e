/*
 * Decodes a texture's pixels on first request, and lets go only of pixels a decoder can restore.
 */
#include "platform/core/Texture.h"

namespace platform {

const std::shared_ptr<const PixelData>& Texture::pixels() const {
  if (!pixels_ && decoder_ && !decodeFailed_) {
    pixels_ = decoder_();
    decodeFailed_ = pixels_ == nullptr;
  }
  return pixels_;
}

void Texture::releasePixels() const {
  if (decoder_) pixels_.reset();
}

}  // namespace platform
