#include "platform/core/Renderer.h"

namespace platform {

TextureRegion TextureRegion::subRegion(const Rect& part) const {
  TextureRegion result = *this;
  if (!rotated) {
    result.rect = {{rect.origin.x + part.origin.x, rect.origin.y + part.origin.y}, part.size};
    return result;
  }
  // Turning a picture of height h clockwise sends its pixel (u, v) to (h - v, u).
  const float shownHeight = rect.size.height;
  result.rect = {{rect.origin.x + shownHeight - part.maxY(), rect.origin.y + part.origin.x}, part.size};
  return result;
}

}  // namespace platform
