#include "gifts/CalendarMonth.h"

#include <cstdio>

CalendarMonth CalendarMonth::shifted(int offset) const {
  // Months counted from year 0 in 64 bits, so no offset a player can reach overflows.
  const long long months = static_cast<long long>(year) * 12 + (month - 1) + offset;
  long long shiftedYear = months / 12;
  long long monthIndex = months % 12;
  if (monthIndex < 0) {
    monthIndex += 12;
    --shiftedYear;
  }
  return {static_cast<int>(shiftedYear), static_cast<int>(monthIndex) + 1};
}

std::string CalendarMonth::title() const {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%02d", year, month);
  return text;
}
