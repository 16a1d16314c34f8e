#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// A day of the proleptic Gregorian calendar, as the server's time zone names it.
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31

  auto operator<=>(const CivilDate&) const = default;
};

// The number of days of a month (1..12) of a year.
int daysInMonth(int year, int month);

// The date as "YYYY-MM-DD", the form the game reads and the database keeps.
std::string toText(CivilDate date);

// Reads exactly "YYYY-MM-DD" naming a real day; nothing for any other text.
std::optional<CivilDate> parseDate(std::string_view text);

// The first day of the month that lies offset months from date's month.
CivilDate firstOfMonth(CivilDate date, int offset);

// The last day of date's month.
CivilDate lastOfMonth(CivilDate date);

}  // namespace server
