#pragma once

#include "platform/services/Clock.h"

namespace platform {

// The real wall clock and local time zone.
class SystemClock : public Clock {
 public:
  std::int64_t unixSeconds() const override;
  LocalTime localTime() const override;
  void sleepMicroseconds(std::int64_t microseconds) override;
};

}  // namespace platform
