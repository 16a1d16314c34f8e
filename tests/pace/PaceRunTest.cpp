#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pace/PaceRun.h"
#include "pace/Strategy.h"
#include "platform/bignum/BigNumber.h"
#include "server/PictureFolder.h"
#include "server/ScheduleFile.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/LevelEconomy.h"
#include "state/ToolItems.h"

namespace {

using platform::BigNumber;

Strategy strategy(const std::string& text) {
  StrategyParse parsed = parseStrategy(text);
  EXPECT_TRUE(parsed.strategy) << parsed.error;
  return parsed.strategy.value_or(Strategy{});
}

std::string rowsOf(const Strategy& played, const PaceSettings& settings, PaceResult* result = nullptr) {
  std::ostringstream rows;
  std::optional<PaceResult> run = runPace(played, settings, rows);
  EXPECT_TRUE(run);
  if (result && run) *result = std::move(*run);
  return rows.str();
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  if (!line.empty() && line.back() == ',') parts.emplace_back();
  return parts;
}

std::vector<std::vector<std::string>> table(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) rows.push_back(fields(line));
  return rows;
}

// A player past the tutorial with a factory going and the shop open.
platform::ValueTable factoryInProgress(const std::string& balanceHundredths) {
  platform::ValueTable save;
  save.set(GameData::KEY_TUTORIAL_STEP, 15);
  save.set(GameData::KEY_TOTAL_BALL, balanceHundredths);
  save.set(GameData::rowLevelKey(0), 20);
  save.set(GameData::rowLevelKey(1), 10);
  save.set(GameData::rowLevelKey(2), 1);
  // 20 x 1 + 10 x 5 + 1 x 20 tenths a second.
  save.set(GameData::KEY_TOTAL_BIRTH, "90");
  return save;
}

// The price of an item in the game's own tables, at the level it was bought at.
BigNumber tablePrice(const Item& item) {
  switch (item.kind) {
    case Item::Kind::Level:
      return level_economy::levelPrice(GameData::level_init_cost[static_cast<std::size_t>(item.index)], item.rank - 1);
    case Item::Kind::PowerItem:
      return tool_items::flavourItemPrice(item.index, item.rank);
    case Item::Kind::TapTool:
      return tool_items::tapToolPrice(item.rank);
    case Item::Kind::RepairTool:
      return BigNumber(std::string_view(Economy::REPAIR_TOOL_PRICE));
  }
  return BigNumber();
}

TEST(PaceRun, TheSameSeedAndStrategyGiveTheSameRowsAndAnotherSeedOtherFaults) {
  PaceSettings settings;
  settings.seconds = 3600;
  settings.seed = 3;
  const Strategy played = strategy("greedy:repair=40");
  const std::string first = rowsOf(played, settings);
  EXPECT_EQ(rowsOf(played, settings), first);
  settings.seed = 4;
  EXPECT_NE(rowsOf(played, settings), first) << "the seed decides when faults break out";
  EXPECT_EQ(table(first).size(), 60U) << "a row a game-minute";
}

TEST(PaceRun, ANewPlayerGoesThroughTheTutorialAndBuysBothFlavoursItAsks) {
  PaceSettings settings;
  settings.seconds = 600;
  PaceResult result;
  const auto rows = table(rowsOf(strategy("greedy"), settings, &result));
  ASSERT_FALSE(rows.empty());
  ASSERT_TRUE(result.milestones.firstLevel(0));
  ASSERT_TRUE(result.milestones.firstLevel(1));
  EXPECT_LT(*result.milestones.firstLevel(1), 60) << "the tutorial's reward pays for the second flavour";
  // Past the tutorial the factory produces on its own and the greedy player keeps buying.
  EXPECT_NE(rows.back()[4], "0.0");
  EXPECT_GT(result.purchases.size(), 10U);
}

TEST(PaceRun, WhatThePlayerSpentIsTheSumOfThePricesItLoggedAndTheTablesAgree) {
  PaceSettings settings;
  settings.seconds = 15 * 60;
  settings.save = factoryInProgress("100000000");  // a million balls
  // Taps, so that tap tools are worth buying; tools, so that no fault ever
  // stops production and the game's statistics explain every ball.
  PaceResult result;
  rowsOf(strategy("tapper:taps=4,tools=6"), settings, &result);
  BigNumber logged;
  bool kinds[4] = {};
  for (const Purchase& purchase : result.purchases) {
    EXPECT_EQ(purchase.price, tablePrice(purchase.item)) << itemCode(purchase.item);
    logged += purchase.price;
    kinds[static_cast<int>(purchase.item.kind)] = true;
  }
  for (bool bought : kinds) EXPECT_TRUE(bought) << "levels, power items, tap tools and repair tools are all bought";
  const FinalState& end = result.end;
  EXPECT_GT(end.faultCount, 0);
  EXPECT_EQ(end.repairCount, end.faultCount) << "every fault met a repair tool";
  // Start + what the factory and the taps made - what is left = what was spent.
  const BigNumber start(100000000);
  EXPECT_EQ(start + end.autoBall + end.clickBall - end.balance, logged * 100);
}

TEST(PaceRun, ASessionPlayerProducesNothingWhileTheGameIsClosed) {
  PaceSettings settings;
  settings.seconds = 3 * 3600;
  settings.save = factoryInProgress("0");
  const auto rows = table(rowsOf(strategy("session:play=5,every=1"), settings));
  ASSERT_EQ(rows.size(), 180U);
  int closedMinutes = 0;
  int grewWhilePlaying = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const bool playing = rows[i][2] == "1";
    const bool wasPlaying = rows[i - 1][2] == "1";
    EXPECT_EQ(playing, i % 60 < 5) << "minute " << rows[i][0];
    if (!playing && !wasPlaying) {
      ++closedMinutes;
      EXPECT_EQ(rows[i][3], rows[i - 1][3]) << "the balance at minute " << rows[i][0];
      EXPECT_EQ(rows[i][11], rows[i - 1][11]) << "faults at minute " << rows[i][0];
    }
    if (playing && wasPlaying && rows[i][3] != rows[i - 1][3]) ++grewWhilePlaying;
  }
  EXPECT_GT(closedMinutes, 150);
  EXPECT_GT(grewWhilePlaying, 5) << "the balance moves while the game is played";
}

// The share of minute rows whose column holds something other than empty or "0".
double shareOfRowsWith(const std::vector<std::vector<std::string>>& rows, std::size_t column) {
  int marked = 0;
  for (const auto& row : rows) marked += row[column].empty() || row[column] == "0" ? 0 : 1;
  return static_cast<double>(marked) / static_cast<double>(rows.size());
}

TEST(PaceRun, ASharingPlayerSharesAgainAsSoonAsTheCoolDownEnds) {
  PaceSettings settings;
  settings.seconds = 3600;
  settings.save = factoryInProgress("100000");
  const auto sharing = table(rowsOf(strategy("greedy:share=yes"), settings));
  // The boost lasts 3 minutes and sharing is closed 10 more: a new boost every 13 minutes.
  std::vector<int> starts;
  for (std::size_t i = 0; i < sharing.size(); ++i) {
    if (sharing[i][5] == "1" && (i == 0 || sharing[i - 1][5] == "0")) starts.push_back(std::stoi(sharing[i][0]));
  }
  ASSERT_GE(starts.size(), 4U);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], 13) << "boost " << i;
  EXPECT_EQ(shareOfRowsWith(table(rowsOf(strategy("greedy"), settings)), 5), 0);
}

TEST(PaceRun, FaultsLastAsLongAsThePlayerWaitsToRepairThem) {
  PaceSettings settings;
  settings.seconds = 3600;
  settings.save = factoryInProgress("100000");
  // A fault ends by itself 30 to 299 s after it broke out; repaired after 5 s it shows in few minute rows.
  const double quick = shareOfRowsWith(table(rowsOf(strategy("greedy:repair=5"), settings)), 10);
  const double never = shareOfRowsWith(table(rowsOf(strategy("greedy:repair=never"), settings)), 10);
  EXPECT_LT(quick, 0.1);
  EXPECT_GT(never, 0.3);
}

TEST(PaceRun, TheDailyGiftIsClaimedOnceADayOfPlayAndItsBallsReachTheBalance) {
  server::ScheduleCheck read = server::parseSchedule(R"({"default": [{"kind": "icecream", "amount": 1000}]})",
                                                     server::PictureFolder(GLACIMO_SOURCE_DIR "/assets/server/pictures"));
  ASSERT_TRUE(read.schedule);
  PaceSettings settings;
  // Sessions at 0, 12, 24, 36 and 48 hours: three days of the calendar.
  settings.seconds = 50 * 3600;
  settings.save = factoryInProgress("100000000");
  settings.giftSchedule = std::make_shared<const server::GiftSchedule>(std::move(*read.schedule));
  PaceResult result;
  const auto rows = table(rowsOf(strategy("session:play=10,every=12,tools=6"), settings, &result));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back()[12], "3");
  EXPECT_EQ(result.end.giftClaims, 3);
  BigNumber logged;
  for (const Purchase& purchase : result.purchases) logged += purchase.price;
  // What was spent is what the factory made and the three gifts brought, and no more.
  const FinalState& end = result.end;
  EXPECT_EQ(BigNumber(100000000) + end.autoBall + end.clickBall + BigNumber(3 * 1000 * 100) - end.balance, logged * 100);
}

}  // namespace
