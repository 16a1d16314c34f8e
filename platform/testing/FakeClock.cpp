/*
 * Gives tests time and random numbers that repeat from run to run.
 */
#include "platform/testing/FakeClock.h"

#include <ctime>

namespace platform {

LocalTime FakeClock::localTime() const {
  const std::time_t seconds = static_cast<std::time_t>(now);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  // std::tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

void FakeClock::sleepMicroseconds(std::int64_t microseconds) {
  sleptMicroseconds += microseconds;
  // Whole seconds only: a sleep of 1'500'000 moves now by 1.
  now += microseconds / 1'000'000;
}

float FakeRandom::uniform() {
  // A dictated value leaves the seeded sequence where it was.
  if (nextUniforms.empty()) return seeded_.uniform();
  const float value = nextUniforms.front();
  nextUniforms.pop_front();
  return value;
}

long FakeRandom::nextInt() {
  if (nextInts.empty()) return seeded_.nextInt();
  const long value = nextInts.front();
  nextInts.pop_front();
  return value;
}

}  // namespace platform
