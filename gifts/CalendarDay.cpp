/*
 * Zero-pads the date, so 2024, 3, 5 gives "2024-03-05".
 */
#include "gifts/CalendarDay.h"

#include <cstdio>

std::string CalendarDay::text() const {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}
