#pragma once

#include <cstdint>

namespace platform {

// A broken-down local time; month is 1-12.
struct LocalTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
};

// Wall-clock time. Frame timing never comes from here: it arrives as dt.
class Clock {
 public:
  virtual ~Clock() = default;

  // Seconds since the Unix epoch.
  virtual std::int64_t unixSeconds() const = 0;
  // The local calendar time now.
  virtual LocalTime localTime() const = 0;
  // Blocks the calling thread.
  virtual void sleepMicroseconds(std::int64_t microseconds) = 0;
};

}  // namespace platform
