#pragma once

#include <cstdint>
#include <deque>

#include "platform/services/Clock.h"
#include "platform/services/SeededRandom.h"

namespace platform {

// A clock that stands still until a test moves it. Local time is the Unix
// time read in UTC, so tests do not depend on the machine's time zone.
class FakeClock : public Clock {
 public:
  std::int64_t unixSeconds() const override { return now; }
  LocalTime localTime() const override;
  // Sleeping moves the fake time on instead of blocking.
  void sleepMicroseconds(std::int64_t microseconds) override;

  std::int64_t now = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
  std::int64_t sleptMicroseconds = 0;
};

// A seeded random source whose next values a test can also dictate.
class FakeRandom : public Random {
 public:
  float uniform() override;
  long nextInt() override;
  void seed(std::uint64_t value) override { seeded_.seed(value); }

  // Values returned before the seeded sequence resumes, in order.
  std::deque<float> nextUniforms;
  std::deque<long> nextInts;

 private:
  SeededRandom seeded_{7};
};

}  // namespace platform
