/*
 * Maps world rectangles to boxes in output pixels, which keep their fractions, and separately
 * rounds boxes to whole pixels.
 */
#include "platform/sdl/OutputPixels.h"

#include <cmath>

#include "platform/core/View.h"

namespace platform {

SDL_FRect outputPixels(const View& view, float scale, const Rect& world) {
  // The world's top-left corner is the pixel rectangle's origin (pixels run y down).
  const Vec2 topLeft = view.worldToFramePixel({world.minX(), world.maxY()}) * scale;
  const Vec2 bottomRight = view.worldToFramePixel({world.maxX(), world.minY()}) * scale;
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

SDL_Rect wholePixels(float x, float y, float width, float height) {
  // A box from 0.6 to 1.4 comes out 0 wide, as both edges round to 1, though its width of 0.8
  // alone would round to 1.
  const int left = static_cast<int>(std::lround(x));
  const int top = static_cast<int>(std::lround(y));
  return {left, top, static_cast<int>(std::lround(x + width)) - left, static_cast<int>(std::lround(y + height)) - top};
}

}  // namespace platform
