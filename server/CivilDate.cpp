/*
 * Calendar arithmetic and the text form of dates. parseDate checks the shape, then the digits,
 * then the day against daysInMonth, so text that passes names a real day. The month steps use the
 * same table.
 */
#include "server/CivilDate.h"

#include <charconv>
#include <cstdio>

namespace server {

namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// An empty text would give 0; parseDate passes two or four characters, which cannot overflow an
// int.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::string toText(CivilDate date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::optional<CivilDate> parseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  // The month is checked first because daysInMonth uses it as an array index.
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12) return std::nullopt;
  if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
  return CivilDate{*year, *month, *day};
}

CivilDate firstOfMonth(CivilDate date, int offset) {
  // Months counted from year 0, so that stepping across years is one division.
  const int months = date.year * 12 + (date.month - 1) + offset;
  // Division truncates toward zero, so negative counts are shifted to round down: -1 gives year
  // -1, month 12.
  const int year = months >= 0 ? months / 12 : (months - 11) / 12;
  return CivilDate{year, months - year * 12 + 1, 1};
}

CivilDate lastOfMonth(CivilDate date) { return CivilDate{date.year, date.month, daysInMonth(date.year, date.month)}; }

}  // namespace server
