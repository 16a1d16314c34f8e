#include "platform/core/Action.h"

#include <algorithm>

#include "platform/core/FrameTime.h"

namespace platform {

namespace {
// A time told on two clocks (the stage's, an action's) may round apart by a
// few units of the last place; events are announced this much early, which
// at worst costs a look at an action that has not ended yet.
constexpr double kEventMargin = 1e-7;
}  // namespace

void Action::start(Node& target, double) {
  target_ = &target;
  if (state_ != State::Stopped) state_ = State::Running;
}

void Action::finish(double time) {
  if (state_ != State::Running) return;
  state_ = State::Done;
  endTime_ = time;
}

void IntervalAction::start(Node& target, double time) {
  Action::start(target, time);
  startTime_ = time;
}

void IntervalAction::advance(double time) {
  if (!isRunning()) return;
  const double elapsed = time - startTime_;
  const bool ends = hasReached(elapsed, duration_);
  apply(ends ? 1.0f : static_cast<float>(elapsed / duration_));
  // An end reached within the tolerance is an end at the frame's time, never later.
  if (ends) finish(std::min(time, startTime_ + std::max(duration_, 0.0f)));
}

double IntervalAction::nextEventTime() const {
  if (!isRunning()) return kNever;
  return startTime_ + duration_ - kFrameTimeTolerance - kEventMargin;
}

void InstantAction::start(Node& target, double time) {
  Action::start(target, time);
  startTime_ = time;
}

void InstantAction::advance(double) {
  if (!isRunning()) return;
  finish(startTime_);
  perform(*target());
}

double InstantAction::nextEventTime() const { return isRunning() ? startTime_ : kNever; }

}  // namespace platform
