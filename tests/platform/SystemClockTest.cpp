#include "platform/services/SystemClock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

std::int64_t preciseSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TEST(SystemClock, TellsTheSecondsOfTheSystemsClockAndNeverGoesBack) {
  platform::SystemClock clock;
  std::int64_t last = 0;
  for (int look = 0; look < 1000; ++look) {
    const std::int64_t before = preciseSeconds();
    const std::int64_t seconds = clock.unixSeconds();
    const std::int64_t after = preciseSeconds();
    // The kernel's last tick may lie a few milliseconds before a second's start.
    EXPECT_GE(seconds, before - 1);
    EXPECT_LE(seconds, after);
    EXPECT_GE(seconds, last);
    last = seconds;
  }
}

}  // namespace
