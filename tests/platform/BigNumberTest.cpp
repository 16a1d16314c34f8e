/*
 * Checks an unsigned whole number of unbounded size through its decimal text. A table drives the
 * five arithmetic operators over values around 2^32 and 2^64, where a carry or borrow has to cross
 * a machine word, and over values near 10^30. The remaining tests cover comparison, construction,
 * parsing, copying and the errors thrown when a result cannot exist.
 */
#include "platform/bignum/BigNumber.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

using platform::BigNumber;

namespace {

// Kept as text, since the last two do not fit in a 64-bit integer.
constexpr const char* TWO_POW_32 = "4294967296";
constexpr const char* TWO_POW_64 = "18446744073709551616";
constexpr const char* TEN_POW_30 = "1000000000000000000000000000000";

BigNumber big(const char* text) { return BigNumber(std::string_view(text)); }

struct ArithmeticCase {
  const char* name;
  const char* left;
  char operation;
  const char* right;
  const char* expected;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const ArithmeticCase& each, std::ostream* out) { *out << each.name; }

BigNumber apply(const BigNumber& left, char operation, const BigNumber& right) {
  switch (operation) {
    case '+': return left + right;
    case '-': return left - right;
    case '*': return left * right;
    case '/': return left / right;
    // Any other character means remainder, so a mistyped operation in the table would not be
    // reported as such.
    default: return left % right;
  }
}

class BigNumberArithmetic : public testing::TestWithParam<ArithmeticCase> {};

TEST_P(BigNumberArithmetic, GivesTheExactResult) {
  const ArithmeticCase& c = GetParam();
  EXPECT_EQ(apply(big(c.left), c.operation, big(c.right)).toString(), c.expected);
}

// The dividend ending in 617 is 2^64 + 1, so dividing by 2^32 gives 2^32 with 1 left over. For
// 10^30 mod 7: 10^6 leaves 1, and so does its fifth power. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AcrossWordBoundaries, BigNumberArithmetic,
    testing::Values(
        ArithmeticCase{"CarryInto2Pow32", "4294967295", '+', "1", TWO_POW_32},
        ArithmeticCase{"BorrowFrom2Pow32", TWO_POW_32, '-', "1", "4294967295"},
        ArithmeticCase{"CarryInto2Pow64", "18446744073709551615", '+', "1", TWO_POW_64},
        ArithmeticCase{"BorrowFrom2Pow64", TWO_POW_64, '-', "1", "18446744073709551615"},
        ArithmeticCase{"SquareOf2Pow32", TWO_POW_32, '*', TWO_POW_32, TWO_POW_64},
        ArithmeticCase{"2Pow64Halved", TWO_POW_64, '/', "2", "9223372036854775808"},
        ArithmeticCase{"QuotientTruncates", "18446744073709551617", '/', TWO_POW_32, TWO_POW_32},
        ArithmeticCase{"RemainderAbove2Pow64", "18446744073709551617", '%', TWO_POW_32, "1"},
        ArithmeticCase{"TenPow30Plus1", TEN_POW_30, '+', "1", "1000000000000000000000000000001"},
        ArithmeticCase{"TenPow30Minus1", TEN_POW_30, '-', "1", "999999999999999999999999999999"},
        ArithmeticCase{"TenPow15Squared", "1000000000000000", '*', "1000000000000000", TEN_POW_30},
        ArithmeticCase{"TenPow30ByBalance", TEN_POW_30, '/', "100", "10000000000000000000000000000"},
        ArithmeticCase{"TenPow30Mod7", TEN_POW_30, '%', "7", "1"},
        ArithmeticCase{"SubtractToZero", TEN_POW_30, '-', TEN_POW_30, "0"},
        ArithmeticCase{"SmallerByLarger", "99", '/', "100", "0"},
        ArithmeticCase{"RemainderOfSmaller", "99", '%', "100", "99"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BigNumber, ComparesByValue) {
  // Neighbours on either side of 2^64: the smaller has all 64 low bits set and the larger has
  // none, so comparing low words first would give the wrong order.
  const BigNumber small = big("18446744073709551615");
  const BigNumber large = big(TWO_POW_64);
  EXPECT_TRUE(small < large);
  EXPECT_TRUE(small <= large);
  EXPECT_TRUE(large > small);
  EXPECT_TRUE(large >= small);
  EXPECT_TRUE(small != large);
  EXPECT_FALSE(small == large);
  EXPECT_TRUE(large == big(TWO_POW_64));
  EXPECT_TRUE(large <= big(TWO_POW_64));
  EXPECT_FALSE(large < big(TWO_POW_64));
}

TEST(BigNumber, BuildsFromIntegers) {
  EXPECT_EQ(BigNumber().toString(), "0");
  EXPECT_EQ(BigNumber(0).toString(), "0");
  EXPECT_EQ(BigNumber(4294967295u).toString(), "4294967295");
  EXPECT_EQ(BigNumber(2147483647).toString(), "2147483647");
  EXPECT_EQ((BigNumber(15) * 100).toString(), "1500");
  // There are no negative values, so a negative integer is refused and not wrapped round.
  EXPECT_THROW((void)BigNumber(-1), std::logic_error);
}

TEST(BigNumber, DecimalTextRoundTrips) {
  for (const char* text : {"0", "7", "4294967295", TWO_POW_32, TWO_POW_64, TEN_POW_30, "123456789012345678901234567890"}) {
    EXPECT_EQ(big(text).toString(), text);
    // parse returns an optional, and an empty one never equals a number, so a refused text fails
    // here too.
    EXPECT_EQ(BigNumber::parse(big(text).toString()), big(text));
  }
}

TEST(BigNumber, ParseAcceptsLeadingZerosButWritesNone) {
  EXPECT_EQ(BigNumber::parse("000"), BigNumber(0));
  EXPECT_EQ(BigNumber::parse("0042")->toString(), "42");
}

TEST(BigNumber, ParseRejectsTextThatIsNotPlainDecimal) {
  // Signs, spaces, separators and prefixes are all refused. The last text is two Arabic-Indic
  // digits, which are digits to a reader but not the ASCII "0" to "9".
  for (const char* text : {"", "-1", "+1", " 1", "1 ", "1,000", "1.5", "12a", "abc", "0x10", "١٢"}) {
    EXPECT_FALSE(BigNumber::parse(text).has_value()) << '"' << text << '"';
    // The same text is refused in two ways: parse returns nothing, the constructor throws.
    EXPECT_THROW((void)BigNumber(std::string_view(text)), std::invalid_argument) << '"' << text << '"';
  }
}

TEST(BigNumber, SubtractingALargerNumberThrowsAndKeepsTheValue) {
  BigNumber balance = big(TWO_POW_64);
  // 2^64 minus (2^64 + 1) would be -1. The check has to come before any word is changed, or the
  // balance would be left half subtracted.
  EXPECT_THROW(balance -= big("18446744073709551617"), std::logic_error);
  EXPECT_EQ(balance.toString(), TWO_POW_64);
  EXPECT_THROW((void)(BigNumber(99) - BigNumber(100)), std::logic_error);
}

TEST(BigNumber, DividingByZeroThrows) {
  EXPECT_THROW((void)(BigNumber(5) / BigNumber(0)), std::logic_error);
  EXPECT_THROW((void)(BigNumber(5) % BigNumber(0)), std::logic_error);
}

TEST(BigNumber, CopiesAreIndependentAndMovesLeaveAValidNumber) {
  const BigNumber original = big(TEN_POW_30);
  BigNumber copy = original;
  // Changing the copy would show in the original if the two shared storage.
  copy += 1;
  EXPECT_EQ(original.toString(), TEN_POW_30);

  BigNumber moved = std::move(copy);
  EXPECT_EQ(moved.toString(), "1000000000000000000000000000001");
  copy = BigNumber(3);  // a moved-from number can be assigned and used again
  EXPECT_EQ((copy + copy).toString(), "6");

  BigNumber assigned;
  assigned = original;
  EXPECT_EQ(assigned, original);
}

}  // namespace
