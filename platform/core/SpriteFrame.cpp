/*
 * Builds a frame covering an entire texture, untrimmed and unrotated; the texture must not be
 * null, as its size is read at once.
 */
#include "platform/core/SpriteFrame.h"

namespace platform {

SpriteFrame SpriteFrame::wholeTexture(std::shared_ptr<Texture> texture) {
  SpriteFrame frame;
  const Size size{static_cast<float>(texture->pixelWidth()), static_cast<float>(texture->pixelHeight())};
  frame.name = texture->name();
  frame.rectInTexture = {{0, 0}, size};
  frame.originalSize = size;
  frame.texture = std::move(texture);
  return frame;
}

}  // namespace platform
