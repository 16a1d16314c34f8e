#pragma once

#include <string>

// A day of the calendar, as the server's records date it.
struct CalendarDay {
  int year = 1970;
  int month = 1;
  int day = 1;

  // "%04d-%02d-%02d", the same text for the same day however the server wrote it.
  std::string text() const;
};
