#pragma once

#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

// The nested clips of a frame's drawing, each one cut to the clips around it.
class ClipStack {
 public:
  // Clips further to worldRect, within the clip already in force.
  void push(const Rect& worldRect) {
    clips_.push_back(clips_.empty() ? worldRect : clips_.back().intersection(worldRect));
  }
  // Ends the innermost clip; nothing when none is in force.
  void pop() {
    if (!clips_.empty()) clips_.pop_back();
  }
  // The clip in force, or null when drawing is not clipped.
  const Rect* current() const { return clips_.empty() ? nullptr : &clips_.back(); }

 private:
  std::vector<Rect> clips_;
};

}  // namespace platform
