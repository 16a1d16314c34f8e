/*
 * Maps between frame pixels and design points, with scale() as the base of every other result.
 * Nothing is cached, so a changed design or minimum size shows in the next call.
 */
#include "platform/core/View.h"

#include <algorithm>

namespace platform {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  designSize_ = {width, height};
  policy_ = policy;
}

float View::scale() const {
  if (designSize_.width <= 0 || designSize_.height <= 0) return 1;
  // A 1000x500 frame with a 480x320 design gives max(2.08, 1.56) = 2.08. A minimum visible size of
  // 400x300 then lowers it to 500 / 300 = 1.67, which shows 600x300 points.
  float scale = std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
  if (minimumVisible_.width > 0) scale = std::min(scale, frameSize_.width / minimumVisible_.width);
  if (minimumVisible_.height > 0) scale = std::min(scale, frameSize_.height / minimumVisible_.height);
  return scale;
}

Vec2 View::visibleOrigin() const {
  const Size visible = visibleSize();
  // Goes negative where the frame shows past the design area: (480 - 600) / 2 = -60.
  return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

Rect View::layoutRect() const {
  const Size visible = visibleSize();
  const Size laidOut{minimumVisible_.width > 0 ? std::min(visible.width, minimumVisible_.width) : visible.width,
                     minimumVisible_.height > 0 ? std::min(visible.height, minimumVisible_.height) : visible.height};
  const Vec2 origin = visibleOrigin();
  return {{origin.x + (visible.width - laidOut.width) / 2, origin.y + (visible.height - laidOut.height) / 2}, laidOut};
}

Vec2 View::framePixelToWorld(Vec2 pixel) const {
  const Vec2 origin = visibleOrigin();
  // Pixel rows count downwards and world y upwards, hence the flip by the frame height.
  return {origin.x + pixel.x / scale(), origin.y + (frameSize_.height - pixel.y) / scale()};
}

Vec2 View::worldToFramePixel(Vec2 world) const {
  const Vec2 origin = visibleOrigin();
  return {(world.x - origin.x) * scale(), frameSize_.height - (world.y - origin.y) * scale()};
}

}  // namespace platform
