#include "state/GameData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/services/SaveSchema.h"

using platform::BigNumber;

namespace {

// Ties the two cost tables together: whoever changes a first-level cost must change the tool cost
// too. Flavour 13 costs 900000000000000, so its tool costs 9000000000000000.
TEST(GameData, ToolItemCostsTenTimesTheFirstLevel) {
  for (int i = 0; i < GameData::FLAVOUR_COUNT; ++i) {
    EXPECT_EQ(GameData::level_tool_cost[static_cast<size_t>(i)], GameData::level_init_cost[static_cast<size_t>(i)] * 10)
        << "flavour " << i;
  }
}

// Compared as text, so a digit lost on the way into BigNumber would show. 4400000000 and larger
// entries no longer fit 32 bits.
TEST(GameData, LargeTableEntriesKeepEveryDigit) {
  EXPECT_EQ(GameData::level_init_cost[7].toString(), "1777777");
  EXPECT_EQ(GameData::level_init_cost[8].toString(), "133333333");
  EXPECT_EQ(GameData::level_init_cost[9].toString(), "4400000000");
  EXPECT_EQ(GameData::level_init_cost[13].toString(), "900000000000000");
  EXPECT_EQ(GameData::level_tool_cost[13].toString(), "9000000000000000");
  EXPECT_EQ(GameData::level_init_birth[10].toString(), "200000000");
  // Unlike the costs, the birth values do not rise from row to row, so no rising check can be made
  // for them.
  EXPECT_LT(GameData::level_init_birth[11], GameData::level_init_birth[10]);
}

TEST(GameData, FlavourCostsRiseFromRowToRow) {
  for (size_t i = 1; i < GameData::level_init_cost.size(); ++i) {
    EXPECT_GT(GameData::level_init_cost[i], GameData::level_init_cost[i - 1]) << "flavour " << i;
  }
}

TEST(GameData, TextTablesAreCompleteAndDistinctWhereTheyShouldBe) {
  const std::set<std::string> names(GameData::LEVEL_NAME.begin(), GameData::LEVEL_NAME.end());
  // A set drops duplicates, so the sizes agree only if all the names differ. The descriptions just
  // have to be non-empty.
  EXPECT_EQ(names.size(), GameData::LEVEL_NAME.size());
  EXPECT_STREQ(GameData::LEVEL_NAME[0], "黑白巧克力");
  EXPECT_STREQ(GameData::LEVEL_NAME[13], "魔法力量");
  for (const char* text : GameData::LEVEL_DESC) EXPECT_GT(std::string(text).size(), 0u);
  for (const char* text : GameData::ITEM_DESC) EXPECT_GT(std::string(text).size(), 0u);
  EXPECT_STREQ(GameData::LEVEL_DESC[7], "酸甜搭配、就像青春");
}

TEST(GameData, ItemTextsKeepTheirOwnSpacingAndAreIndexedByFlavourAndTier) {
  EXPECT_EQ(GameData::ITEM_DESC.size(), 42u);
  EXPECT_STREQ(GameData::ITEM_DESC[18], "蘇打汔水 ，痛快加擊");
  EXPECT_STREQ(GameData::ITEM_DESC[20], "蘇打汽水，前所未有的衝擊");
  // The index is flavour times ITEM_TIERS plus tier, with both counted from 0. Adding a tier would
  // shift the texts of every later flavour.
  EXPECT_STREQ(GameData::ITEM_DESC[0 * GameData::ITEM_TIERS + 2], "撒上魔法藥粉的巧克力特效藥");
  EXPECT_STREQ(GameData::ITEM_DESC[13 * GameData::ITEM_TIERS + 2], "充沛滿格的魔法力量");
}

TEST(GameData, IndexedKeysFillTheirFormats) {
  EXPECT_EQ(GameData::rowLevelKey(0), "row_level_0");
  EXPECT_EQ(GameData::rowLevelKey(13), "row_level_13");
  // The tap tool has group 14, one past flavour 13, and shares the key format of the flavours'
  // tools.
  EXPECT_EQ(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), "tool_level_14");
  EXPECT_STREQ(GameData::KEY_ROW_LEVEL, "row_level_%d");
  EXPECT_STREQ(GameData::KEY_TOOL_LEVEL, "tool_level_%d");
}

TEST(GameData, KeysAreDistinct) {
  const std::set<std::string> keys = {
      GameData::KEY_TOTAL_BALL,    GameData::KEY_TOTAL_BIRTH,  GameData::KEY_ROW_LEVEL,    GameData::KEY_TOOL_LEVEL,
      GameData::KEY_MACH_ERROR,    GameData::KEY_CH_ERROR,     GameData::KEY_WATER_ERROR,  GameData::KEY_BATTERY_ERROR,
      GameData::KEY_FIX_MACH,      GameData::KEY_FIX_CHIM,     GameData::KEY_FIX_WATER,    GameData::KEY_FIX_BATTERY,
      GameData::KEY_ERROR_COUNT,   GameData::KEY_FIX_COUNT,    GameData::KEY_MAX_BALL,     GameData::KEY_AUTO_BALL,
      GameData::KEY_CLICK_BALL,    GameData::KEY_DISMISS_BALL, GameData::KEY_FIRST_RECORD, GameData::KEY_SHARE_POWER,
      GameData::KEY_TUTORIAL_STEP, GameData::KEY_UDID,        GameData::KEY_GIFT_CLAIMS};
  EXPECT_EQ(keys.size(), 23u);
  EXPECT_STREQ(GameData::KEY_MACH_ERROR, "mech_error");
  EXPECT_STREQ(GameData::KEY_UDID, "game_udid");
}

TEST(GameData, StateLockIsReentrant) {
  const platform::RecursiveLock outer(GameData::s_mutex);
  EXPECT_TRUE(GameData::s_mutex.try_lock());  // the holder may lock again
  // Undoes only the extra lock from try_lock(); the outer guard still holds the mutex and releases
  // it at the end of the test.
  GameData::s_mutex.unlock();
}

}  // namespace

TEST(GameData, SavedEntriesAcceptWhatTheGameWritesAndRefuseWhatItCannotRead) {
  const platform::SaveSchema schema = GameData::savedEntries();
  std::set<std::string> keys;
  for (const platform::KnownEntry& entry : schema.entries()) keys.insert(entry.key);
  EXPECT_EQ(keys.size(), 21u + GameData::FLAVOUR_COUNT + GameData::TAP_TOOL_GROUP + 1) << "each key once";

  platform::ValueTable written;
  written.set(GameData::KEY_TOTAL_BALL, std::string("123456789012345678901234567890"));
  written.set(GameData::KEY_TOTAL_BIRTH, std::string("0"));
  written.set(GameData::KEY_SHARE_POWER, std::string("1767225600"));
  written.set(GameData::KEY_FIRST_RECORD, std::string("2026-01-01 08:30"));
  written.set(GameData::KEY_MACH_ERROR, 1);
  written.set(GameData::KEY_TUTORIAL_STEP, 15);
  written.set(GameData::rowLevelKey(13), 250);
  written.set(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), 6);
  EXPECT_TRUE(schema.problems(written).empty());

  for (const char* key : {GameData::KEY_TOTAL_BALL, GameData::KEY_SHARE_POWER, GameData::KEY_TUTORIAL_STEP}) {
    platform::ValueTable damaged = written;
    damaged.set(key, std::string(" 1200"));
    EXPECT_EQ(schema.problems(damaged).size(), 1u) << key;
  }
  platform::ValueTable badFlag = written;
  badFlag.set(GameData::KEY_WATER_ERROR, std::string("maybe"));
  EXPECT_EQ(schema.problems(badFlag).size(), 1u);
}
