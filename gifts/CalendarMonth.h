#pragma once

#include <string>

// A year and month (1..12) of the calendar.
struct CalendarMonth {
  int year = 1970;
  int month = 1;

  // The month offset months later (earlier for a negative offset), across year ends.
  CalendarMonth shifted(int offset) const;
  // "%d/%02d": the year in full, the month in two digits.
  std::string title() const;
};
