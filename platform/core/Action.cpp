#include "platform/core/Action.h"

#include <algorithm>

#include "platform/core/FrameTime.h"

namespace platform {

void Action::start(Node& target) { target_ = &target; }

void IntervalAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
  done_ = false;
}

float IntervalAction::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const bool ends = hasReached(elapsed_, duration_);
  apply(ends ? 1.0f : static_cast<float>(elapsed_ / duration_));
  if (!ends) return 0;
  done_ = true;
  return static_cast<float>(std::max(0.0, elapsed_ - std::max(duration_, 0.0f)));
}

void InstantAction::start(Node& target) {
  Action::start(target);
  done_ = false;
}

float InstantAction::step(float dt) {
  if (!done_) {
    done_ = true;
    perform(*target());
  }
  return dt;
}

}  // namespace platform
