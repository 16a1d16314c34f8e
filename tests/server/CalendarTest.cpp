// Dates, month arithmetic and the server's day in its time zone.
#include <gtest/gtest.h>

#include "server/CivilDate.h"
#include "server/ServerCalendar.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

// Checks reading and writing dates, stepping between months, and which day the server calls today.
// The first two run over tables of plain values. The last sets the process's time zone, so its
// tests share a fixture that undoes the change, and it gives the calendar a fixed clock so that
// only the zone can move the date.
struct DateCase {
  const char* name;
  const char* text;
  // Empty when the text must be refused.
  std::optional<CivilDate> expected;
};
void PrintTo(const DateCase& each, std::ostream* out) { *out << each.name; }

class DateText : public testing::TestWithParam<DateCase> {};

TEST_P(DateText, ReadsOnlyRealDaysInTheGamesForm) {
  EXPECT_EQ(parseDate(GetParam().text), GetParam().expected);
  // An accepted date must be written back as exactly the text it was read from; a refused one has
  // nothing to write.
  if (GetParam().expected) {
    EXPECT_EQ(toText(*GetParam().expected), GetParam().text);
  }
}

// 2100 divides by 100 but not by 400, so it has no leap day; 2000 divides by 400 and has one.
// "2026-+1-05" is as long as a proper date, so a check of the length alone would let it through.
INSTANTIATE_TEST_SUITE_P(Dates, DateText,
                         testing::Values(DateCase{"Plain", "2026-12-24", CivilDate{2026, 12, 24}},
                                         DateCase{"LeapDay", "2024-02-29", CivilDate{2024, 2, 29}},
                                         DateCase{"NoLeapDayIn2100", "2100-02-29", std::nullopt},
                                         DateCase{"LeapDayIn2000", "2000-02-29", CivilDate{2000, 2, 29}},
                                         DateCase{"ThirtyFirstOfApril", "2026-04-31", std::nullopt},
                                         DateCase{"MonthThirteen", "2026-13-01", std::nullopt},
                                         DateCase{"DayZero", "2026-01-00", std::nullopt},
                                         DateCase{"Unpadded", "2026-1-5", std::nullopt},
                                         DateCase{"Slashes", "2026/01/05", std::nullopt},
                                         DateCase{"SignInside", "2026-+1-05", std::nullopt},
                                         DateCase{"TrailingText", "2026-01-05x", std::nullopt}),
                         test_support::ByName{});

struct MonthCase {
  const char* name;
  CivilDate from;
  int offset;
  CivilDate first;
  int lastDay;
};
void PrintTo(const MonthCase& each, std::ostream* out) { *out << each.name; }

class MonthOffset : public testing::TestWithParam<MonthCase> {};

TEST_P(MonthOffset, StepsAcrossYearsBothWays) {
  // The day of the starting date must not matter: three months back from 2027-01-31 is 2026-10-01.
  const CivilDate first = firstOfMonth(GetParam().from, GetParam().offset);
  EXPECT_EQ(first, GetParam().first);
  EXPECT_EQ(lastOfMonth(first), (CivilDate{first.year, first.month, GetParam().lastDay}));
}

// Offsets that cross January are the delicate ones: one month back from 2027/01 must lower the
// year as well as wrap the month to 12, and -120 must change the year alone, by ten.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthOffset,
    testing::Values(MonthCase{"Current", {2026, 12, 23}, 0, {2026, 12, 1}, 31},
                    MonthCase{"JanuaryBackOne", {2027, 1, 5}, -1, {2026, 12, 1}, 31},
                    MonthCase{"JanuaryBackThree", {2027, 1, 31}, -3, {2026, 10, 1}, 31},
                    MonthCase{"DecemberForwardOne", {2026, 12, 31}, 1, {2027, 1, 1}, 31},
                    MonthCase{"FebruaryOfALeapYear", {2027, 12, 1}, -22, {2026, 2, 1}, 28},
                    MonthCase{"TenYearsBack", {2026, 12, 23}, -120, {2016, 12, 1}, 31},
                    MonthCase{"AYearAhead", {2026, 3, 30}, 12, {2027, 3, 1}, 31},
                    MonthCase{"LeapFebruary", {2024, 3, 1}, -1, {2024, 2, 1}, 29}),
    test_support::ByName{});

// Sets the process's time zone for one test and puts the system's back after it.
class TimeZoneTest : public testing::Test {
 protected:
  // TZ belongs to the whole process, so a zone left behind would shift local dates in later tests.
  // This runs even when an ASSERT ends the test early.
  void TearDown() override {
    unsetenv("TZ");
    useTimeZone("");
  }
};

// 2026-12-23 16:30:00 UTC: still the 23rd in London, already the 24th in Taipei.
constexpr std::time_t kEveningInLondon = 1798043400;

// One calendar is kept through all three zones, so today() must follow the zone in force at each
// call, not the one at construction. The fixed instant is 00:30 on the 24th in Taipei (UTC+8) and
// 08:30 on the 23rd in Los Angeles (UTC-8).
TEST_F(TimeZoneTest, TheDayIsTheConfiguredZonesCalendarDay) {
  const ServerCalendar calendar([] { return kEveningInLondon; });
  ASSERT_EQ(useTimeZone("UTC"), std::nullopt);
  EXPECT_EQ(calendar.today(), (CivilDate{2026, 12, 23}));
  ASSERT_EQ(useTimeZone("Asia/Taipei"), std::nullopt);
  EXPECT_EQ(calendar.today(), (CivilDate{2026, 12, 24}));
  ASSERT_EQ(useTimeZone("America/Los_Angeles"), std::nullopt);
  EXPECT_EQ(calendar.today(), (CivilDate{2026, 12, 23}));
  EXPECT_EQ(timeZoneName(), "America/Los_Angeles");
}

// Taipei is set first so that the last check has a known zone to find unchanged. Some of these
// names, such as "Asia//Taipei", can lead to a real zone file when used as a path, so finding a
// file is not enough to accept one.
TEST_F(TimeZoneTest, UnknownOrPathLikeNamesAreRefusedAndTheZoneStays) {
  ASSERT_EQ(useTimeZone("Asia/Taipei"), std::nullopt);
  for (const char* zone : {"Mars/Olympus", "../../etc/passwd", "/etc/localtime", "Asia/../Asia/Taipei", "Asia/",
                           "UTC; rm -rf /", "Asia//Taipei"}) {
    const auto error = useTimeZone(zone);
    ASSERT_TRUE(error.has_value()) << zone;
    // The message must quote the refused name.
    EXPECT_NE(error->find(zone), std::string::npos) << *error;
  }
  EXPECT_EQ(timeZoneName(), "Asia/Taipei");
}

}  // namespace
}  // namespace server
