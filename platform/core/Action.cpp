/*
 * Keeps the action life cycle: start() binds and rewinds, step() spends time and reports what is
 * left over.
 */
#include "platform/core/Action.h"

#include <algorithm>

#include "platform/core/FrameTime.h"

namespace platform {

void Action::start(Node& target) {
  target_ = &target;
  if (state_ != State::Stopped) state_ = State::Running;
}

void IntervalAction::start(Node& target) {
  Action::start(target);
  elapsed_ = 0;
}

float IntervalAction::step(float dt) {
  if (isDone()) return dt;
  elapsed_ += dt;
  const bool ends = hasReached(elapsed_, duration_);
  // A duration of zero ends on its first step, so the division is not reached with it.
  apply(ends ? 1.0f : static_cast<float>(elapsed_ / duration_));
  if (!ends) return 0;
  finish();
  // A 0.5 s action at 0.6 s returns 0.1; an end reached within the tolerance returns 0, not a
  // negative time.
  return static_cast<float>(std::max(0.0, elapsed_ - std::max(duration_, 0.0f)));
}

float InstantAction::step(float dt) {
  if (state() == State::Running) {
    finish();
    perform(*target());
  }
  return dt;
}

}  // namespace platform
