// Which part of a picture a Range header gets: one interval in part, anything else whole.
#include <gtest/gtest.h>

#include "server/ByteRange.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

using Kind = ByteRange::Kind;

// Runs rangeOf over a table of Range headers, each against a file of 1000 bytes, and compares the
// kind of answer and, for a part, where it starts and how long it is. The table is the test's only
// input: each row is one run of the parameterized test, and PrintTo shows a failing row by its
// name. An empty file needs its own test, since the table's size is fixed.
struct RangeCase {
  const char* name;
  const char* header;
  Kind kind;
  std::uint64_t first;
  // A count of bytes, not the last position: "bytes=0-99" gives 100, and "bytes=990-5000" is cut
  // at byte 999 and gives 10.
  std::uint64_t length;
};
void PrintTo(const RangeCase& each, std::ostream* out) { *out << each.name; }

class ByteRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ByteRangeTest, OfAFileOf1000Bytes) {
  const ByteRange range = rangeOf(GetParam().header, 1000);
  EXPECT_EQ(range.kind, GetParam().kind);
  // The zeros in rows of another kind are fillers and assert nothing.
  if (range.kind == Kind::part) {
    EXPECT_EQ(range.first, GetParam().first);
    EXPECT_EQ(range.length, GetParam().length);
  }
}

// Positions run from 0 to 999, so 999 is still a part of one byte while 1000 is unsatisfiable. A
// suffix counts back from the end: 1000 - 10 starts at 990.
INSTANTIATE_TEST_SUITE_P(
    Headers, ByteRangeTest,
    testing::Values(RangeCase{"None", "", Kind::whole, 0, 0},
                    RangeCase{"FirstToLast", "bytes=0-99", Kind::part, 0, 100},
                    RangeCase{"OpenEnded", "bytes=900-", Kind::part, 900, 100},
                    RangeCase{"LastPastTheEnd", "bytes=990-5000", Kind::part, 990, 10},
                    RangeCase{"Suffix", "bytes=-10", Kind::part, 990, 10},
                    RangeCase{"SuffixLargerThanTheFile", "bytes=-5000", Kind::part, 0, 1000},
                    RangeCase{"SpacesAround", " bytes= 5 - 9 ", Kind::part, 5, 5},
                    RangeCase{"LastByte", "bytes=999-999", Kind::part, 999, 1},
                    RangeCase{"StartsAtTheEnd", "bytes=1000-", Kind::unsatisfiable, 0, 0},
                    RangeCase{"StartsPastTheEnd", "bytes=5000-6000", Kind::unsatisfiable, 0, 0},
                    RangeCase{"EmptySuffix", "bytes=-0", Kind::unsatisfiable, 0, 0},
                    RangeCase{"TwoRanges", "bytes=0-9,20-29", Kind::whole, 0, 0},
                    RangeCase{"Overlapping", "bytes=0-,0-", Kind::whole, 0, 0},
                    RangeCase{"OutOfOrder", "bytes=500-599,0-9", Kind::whole, 0, 0},
                    RangeCase{"Backwards", "bytes=9-5", Kind::whole, 0, 0},
                    RangeCase{"OtherUnit", "items=0-9", Kind::whole, 0, 0},
                    RangeCase{"NotANumber", "bytes=a-9", Kind::whole, 0, 0},
                    RangeCase{"Negative", "bytes=-5-9", Kind::whole, 0, 0},
                    RangeCase{"Overflowing", "bytes=0-99999999999999999999999", Kind::whole, 0, 0},
                    RangeCase{"NoDash", "bytes=5", Kind::whole, 0, 0}),
    test_support::ByName{});

// Position 0 is already past the end here, and a suffix has no byte to take.
TEST(ByteRange, AnEmptyFileHasNoPart) {
  EXPECT_EQ(rangeOf("bytes=0-", 0).kind, Kind::unsatisfiable);
  EXPECT_EQ(rangeOf("bytes=-1", 0).kind, Kind::unsatisfiable);
}

}  // namespace
}  // namespace server
