#include "platform/core/Action.h"

#include <algorithm>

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
  const float progress = duration_ <= 0 ? 1.0f : std::min(1.0f, elapsed_ / duration_);
  apply(progress);
  if (elapsed_ < duration_) return 0;
  done_ = true;
  return elapsed_ - std::max(duration_, 0.0f);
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
