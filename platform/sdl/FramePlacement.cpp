/*
 * Fits a frame inside a window without distortion and centres it.
 */
#include "platform/sdl/FramePlacement.h"

#include <algorithm>

namespace platform {

FramePlacement FramePlacement::of(Size frame, Size window) {
  if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return {};
  const float scale = std::min(window.width / frame.width, window.height / frame.height);
  // A 100 x 200 frame in a 300 x 400 window gets scale 2 and offset (50, 0).
  return {{(window.width - frame.width * scale) / 2, (window.height - frame.height * scale) / 2}, scale};
}

}  // namespace platform
