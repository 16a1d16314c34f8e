#include "levels/DrawerCourse.h"

#include <cmath>

namespace {

// A finger that goes back further than this against the drawer's course turns it round.
constexpr float kReversal = 60;

}  // namespace

void DrawerCourse::start(bool opening) { direction_ = opening ? -1 : 1; }

void DrawerCourse::follow(float dx) {
  if (static_cast<float>(direction_) * dx >= 0) return;
  reverseDistance_ += dx;
  if (std::fabs(reverseDistance_) > kReversal) {
    direction_ = -direction_;
    reverseDistance_ = 0;
  }
}

bool DrawerCourse::finish() {
  const bool open = direction_ <= 0;
  direction_ = 0;
  reverseDistance_ = 0;
  return open;
}
