#pragma once

#include "platform/core/Geometry.h"

namespace platform {

// Where the frame is shown in a window of any size and shape: rescaled to
// the largest size that shows all of it, centred, with bars beside or above
// it where the shapes differ. In the window's units, origin top-left.
struct FramePlacement {
  Vec2 offset;     // the frame's top-left corner in the window
  float scale = 1; // window units per frame pixel

  // Places frame in window; a window or frame of no size shows it at scale 1 at the corner.
  static FramePlacement of(Size frame, Size window);
  // The frame pixel under a point of the window.
  Vec2 windowToFrame(Vec2 point) const { return (point - offset) / scale; }
};

}  // namespace platform
