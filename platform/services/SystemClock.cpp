#include "platform/services/SystemClock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

std::int64_t SystemClock::unixSeconds() const {
#ifdef CLOCK_REALTIME_COARSE
  // Whole seconds, asked every frame (the share boost): the clock the kernel
  // keeps at its last tick answers them without reading the hardware's.
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0) return now.tv_sec;
#endif
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

LocalTime SystemClock::localTime() const {
  const std::time_t now = static_cast<std::time_t>(unixSeconds());
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm counts years from 1900 and months from 0: tm_year 125 with tm_mon 0 becomes 2025, month 1.
  // Weekdays stay as they are, 0 being Sunday.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

void SystemClock::sleepMicroseconds(std::int64_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

}  // namespace platform
