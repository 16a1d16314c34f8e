/*
 * Checks how one stored value, held as an integer, a real or a text, converts to an integer, a
 * flag and a text. A table pairs each value with its three expected readings, and one
 * parameterized test runs them through the conversion functions. The readings are independent: a
 * value can fail as an integer and still be a valid flag.
 */
#include "platform/services/StoredValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

// How one stored entry reads as an integer, a flag and a text. Reals reach
// the game only from a save edited by hand, so they are covered here rather
// than through the setters.

namespace {

using platform::StoredValue;

struct ReadingCase {
  const char* name;
  StoredValue value;
  std::optional<int> integer;  // nullopt: not an integer
  // Compared only when an integer is expected; elsewhere the false is a filler.
  bool clamped;
  std::optional<bool> flag;  // nullopt: not a flag
  std::string text;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class StoredValueReading : public testing::TestWithParam<ReadingCase> {};

TEST_P(StoredValueReading, FollowsTheReadingRules) {
  const ReadingCase& c = GetParam();
  const auto integer = platform::storedInteger(c.value);
  // Must be an ASSERT: going on after a mismatch could dereference an empty expected integer.
  ASSERT_EQ(integer.has_value(), c.integer.has_value());
  if (integer) {
    EXPECT_EQ(integer->value, *c.integer);
    EXPECT_EQ(integer->clamped, c.clamped);
  }
  // Compares optionals, so "not a flag" stays distinct from false.
  EXPECT_EQ(platform::storedFlag(c.value), c.flag);
  EXPECT_EQ(platform::storedText(c.value), c.text);
}

const double kInfinity = std::numeric_limits<double>::infinity();

// Reals and texts follow different rules: the real 15.0 is the integer 15, but the text "15.0" is
// neither integer nor flag. Clamping applies to whole numbers only, so "99999999999" gives INT_MAX
// while "99999999999x" and infinity give nothing. 2147483647.0 fits exactly and is not marked
// clamped. The explicit length 6 keeps the NUL and the x after "true", which a plain literal would
// cut off.
INSTANTIATE_TEST_SUITE_P(
    Entries, StoredValueReading,
    testing::Values(
        ReadingCase{"Integer", 15, 15, false, true, "15"},
        ReadingCase{"ZeroInteger", 0, 0, false, false, "0"},
        ReadingCase{"WholeReal", 15.0, 15, false, true, "15"},
        ReadingCase{"NegativeWholeReal", -3.0, -3, false, true, "-3"},
        ReadingCase{"ZeroReal", 0.0, 0, false, false, "0"},
        ReadingCase{"FractionalReal", 15.5, std::nullopt, false, true, "15.5"},
        ReadingCase{"SmallFractionFlagIsTrue", 0.25, std::nullopt, false, true, "0.25"},
        ReadingCase{"RealBeyondInt", 99999999999.0, INT_MAX, true, true, "99999999999"},
        ReadingCase{"RealBelowInt", -1e20, INT_MIN, true, true, "-1e+20"},
        ReadingCase{"RealAtIntMax", 2147483647.0, INT_MAX, false, true, "2147483647"},
        ReadingCase{"InfiniteReal", kInfinity, std::nullopt, false, true, "inf"},
        ReadingCase{"DecimalText", std::string("15"), 15, false, true, "15"},
        ReadingCase{"NegativeText", std::string("-500"), -500, false, true, "-500"},
        ReadingCase{"TextBeyondInt", std::string("99999999999"), INT_MAX, true, true, "99999999999"},
        ReadingCase{"TextBelowInt", std::string("-99999999999"), INT_MIN, true, true, "-99999999999"},
        ReadingCase{"TrueText", std::string("true"), std::nullopt, false, true, "true"},
        ReadingCase{"FalseTextAnyCase", std::string("False"), std::nullopt, false, false, "False"},
        ReadingCase{"TrueWithNulAfter", std::string("true\0x", 6), std::nullopt, false, std::nullopt,
                    std::string("true\0x", 6)},
        ReadingCase{"YesText", std::string("yes"), std::nullopt, false, std::nullopt, "yes"},
        ReadingCase{"FractionText", std::string("15.0"), std::nullopt, false, std::nullopt, "15.0"},
        ReadingCase{"LeadingSpaceText", std::string(" 1200"), std::nullopt, false, std::nullopt, " 1200"},
        ReadingCase{"PlusText", std::string("+1"), std::nullopt, false, std::nullopt, "+1"},
        ReadingCase{"LongNumberThenLetter", std::string("99999999999x"), std::nullopt, false, std::nullopt,
                    "99999999999x"},
        ReadingCase{"MinusAlone", std::string("-"), std::nullopt, false, std::nullopt, "-"},
        ReadingCase{"EmptyText", std::string(), std::nullopt, false, std::nullopt, ""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
