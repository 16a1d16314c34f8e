#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "server/CivilDate.h"

namespace server {

// Makes zone (a name such as "Asia/Taipei" or "UTC") the time zone of this
// process's calendar; an empty name keeps the system's. Gives an error text
// for a name the system's time zone database does not hold.
std::optional<std::string> useTimeZone(const std::string& zone);

// The name of the time zone in use, for the start-up log line.
std::string timeZoneName();

// Which day it is for the server: the wall clock read in the process's time zone.
class ServerCalendar {
 public:
  using Clock = std::function<std::time_t()>;

  // A calendar on the system clock.
  ServerCalendar();
  // A calendar on another clock, for tests.
  explicit ServerCalendar(Clock clock);

  // Today's date in the time zone in use.
  CivilDate today() const;
  // The time now, in seconds since the epoch.
  std::time_t now() const { return clock_(); }

 private:
  Clock clock_;
};

}  // namespace server
