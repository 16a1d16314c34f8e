#include <gtest/gtest.h>

#include <vector>

#include "levels/LevelPriceLadder.h"
#include "state/GameData.h"
#include "state/LevelEconomy.h"

namespace {

using platform::BigNumber;

// The nearest whole number to value x 15 / 13, found by comparing twice the
// remainder with the divisor (13 is odd, so there are no ties).
BigNumber nearestGrowth(const BigNumber& value) {
  const BigNumber scaled = value * 15;
  const BigNumber quotient = scaled / 13;
  const BigNumber remainder = scaled - quotient * 13;
  return remainder * 2 > BigNumber(13) ? quotient + 1 : quotient;
}

// True when next is within half a step of previous x 15 / 13: |13 next - 15 previous| <= 6.
bool isNearestGrowth(const BigNumber& previous, const BigNumber& next) {
  return next * 13 + 6 >= previous * 15 && next * 13 <= previous * 15 + 6;
}

std::vector<BigNumber> numbers(std::initializer_list<int> values) { return {values.begin(), values.end()}; }

TEST(LevelPrice, GrowsBy15Over13RoundedAfterEveryLevel) {
  const std::vector<BigNumber> expected = numbers({15, 17, 20, 23, 27, 31, 36, 42, 48, 55, 63});
  for (std::size_t level = 0; level < expected.size(); ++level) {
    EXPECT_EQ(level_economy::levelPrice(GameData::level_init_cost[0], static_cast<int>(level)), expected[level])
        << "level " << level;
  }
  for (int flavour : {0, 7, 13}) {
    const BigNumber& first = GameData::level_init_cost[flavour];
    EXPECT_EQ(level_economy::levelPrice(first, 0), first);
    for (int level = 0; level < 200; ++level) {
      ASSERT_TRUE(isNearestGrowth(level_economy::levelPrice(first, level), level_economy::levelPrice(first, level + 1)))
          << "flavour " << flavour << " level " << level;
    }
  }
}

TEST(LevelPrice, LastFlavourAtHighLevelsMatchesStepwiseRounding) {
  const BigNumber& first = GameData::level_init_cost[13];
  BigNumber price = first;
  for (int level = 1; level <= 10000; ++level) {
    price = nearestGrowth(price);
    if (level == 1000 || level == 5000 || level == 10000) {
      EXPECT_EQ(level_economy::levelPrice(first, level), price) << "level " << level;
    }
  }
}

TEST(LevelPriceLadder, ClimbingOneLevelAtATimeGivesTheStepwiseRoundedPrice) {
  for (int flavour : {0, 6, 13}) {
    const BigNumber& first = GameData::level_init_cost[flavour];
    LevelPriceLadder ladder(first);
    BigNumber expected = first;
    for (int level = 0; level <= 3000; ++level) {
      ASSERT_EQ(ladder.priceAt(level), expected) << "flavour " << flavour << " level " << level;
      ASSERT_EQ(ladder.priceAt(level), expected) << "asked twice, flavour " << flavour << " level " << level;
      expected = nearestGrowth(expected);
    }
  }
}

TEST(LevelPriceLadder, JumpsAndStepsBackGiveThePriceOfTheLevelAskedFor) {
  const BigNumber& first = GameData::level_init_cost[13];
  LevelPriceLadder ladder(first);
  // Levels as a save can hand them over: forward far, back a little, back to
  // the start, a damaged negative level, then on from there.
  for (int level : {2500, 2501, 2400, 4000, 0, 7, -3, 1, 1500}) {
    EXPECT_EQ(ladder.priceAt(level), level_economy::levelPrice(first, level)) << "level " << level;
  }
  BigNumber stepwise = first;
  for (int level = 1; level <= 1500; ++level) stepwise = nearestGrowth(stepwise);
  EXPECT_EQ(ladder.priceAt(1500), stepwise);
}

TEST(LevelPrice, OpenDialogRoundsAtTheHundredthThenCutsToWholeBalls) {
  // A player who keeps buying in the open dialog.
  const std::vector<BigNumber> shown = numbers({15, 17, 19, 21, 24, 27, 31, 35, 40, 46, 53});
  for (std::size_t i = 1; i < shown.size(); ++i) {
    EXPECT_EQ(level_economy::priceAfterCharge(shown[i - 1] * 100), shown[i]) << "after " << shown[i - 1];
  }
  for (const BigNumber& paid : {GameData::level_init_cost[13], level_economy::levelPrice(GameData::level_init_cost[13], 500)}) {
    const BigNumber next = level_economy::priceAfterCharge(paid * 100);
    const BigNumber hundredths = nearestGrowth(paid * 100);
    EXPECT_TRUE(next * 100 <= hundredths && hundredths < next * 100 + 100) << paid;
  }
}

}  // namespace
