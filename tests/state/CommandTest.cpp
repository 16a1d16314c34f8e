/*
 * Runs the purchase and credit commands against a real store and compares the save before and
 * after. A command can be dry-run, which only prices it, or posted, which applies it; the
 * table-driven suite does both with one command object and expects the same answer. Further tests
 * cover how the writes of a command are grouped into one saved transaction, how the next price in
 * a dialog grows, how melting stops at zero and what the price tables return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/TestApp.h"
#include "state/BuyFlavourItem.h"
#include "state/BuyFlavourLevel.h"
#include "state/BuyRepairTool.h"
#include "state/BuyTapTool.h"
#include "state/CreditGift.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/PostCommand.h"
#include "state/StateChange.h"
#include "state/StoredNumber.h"
#include "state/TutorialReward.h"

namespace {

using platform::BigNumber;
using Refusal = CommandResult::Refusal;

// One command run either way, whatever its type.
using AnyCommand = std::function<CommandResult(CommandMode)>;

// Hides the command's type so that one table can hold them all. The command is moved into the
// closure and kept there, so the dry run and the posting use the same object.
template <class Command>
AnyCommand any(Command command) {
  return [command = std::move(command)](CommandMode mode) {
    return mode == CommandMode::DryRun ? dryRunCommand(command) : postCommand(command);
  };
}

struct CommandCase {
  const char* name;
  // The save before the command: balance and rate (hundredths, tenths a second), then integer entries.
  const char* balance;
  // In tenths of a ball a second, whereas the balance is in hundredths of a ball.
  const char* rate;
  std::vector<std::pair<std::string, int>> integers;
  // A factory instead of a finished command, so that the command is created inside the test once
  // the store holds the case's entries.
  std::function<AnyCommand()> command;
  Refusal refusal;
  // The save after posting it.
  const char* balanceAfter;
  const char* rateAfter;
  std::vector<std::pair<std::string, int>> integersAfter;
  // The claimed days before and after, for a gift.
  const char* claims = "";
  // For cases without a gift both stay empty, which also checks that purchases leave the claimed
  // days alone.
  const char* claimsAfter = "";
};
void PrintTo(const CommandCase& each, std::ostream* out) { *out << each.name; }

class Commands : public testing::TestWithParam<CommandCase> {
 protected:
  platform::TestApp app;
};

TEST_P(Commands, ADryRunAnswersAsPostingDoesAndChangesNothing) {
  const CommandCase& c = GetParam();
  app.store.setString(GameData::KEY_TOTAL_BALL, c.balance);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, c.rate);
  for (const auto& [key, value] : c.integers) app.store.setInteger(key, value);
  app.store.setString(GameData::KEY_GIFT_CLAIMS, c.claims);
  const AnyCommand command = c.command();

  // Read after the setup writes, so that only writes by the command itself can move it.
  const std::uint64_t before = app.store.revision();
  // The dry run has to come first. Posting spends the balance: the first case falls from 2000 to
  // 500 hundredths, and pricing another 1500 after that would be refused.
  const CommandResult priced = command(CommandMode::DryRun);
  EXPECT_EQ(app.store.revision(), before) << "a dry run wrote to the save";
  const CommandResult done = command(CommandMode::Execute);

  EXPECT_EQ(priced.refusal, c.refusal);
  EXPECT_EQ(done.refusal, c.refusal);
  EXPECT_EQ(priced.cost, done.cost);
  EXPECT_EQ(priced.income, done.income);
  // A gift out of range is refused yet settles its day, so it is never tried again.
  if (!done.succeeded() && done.refusal != Refusal::OutOfRange) {
    EXPECT_EQ(app.store.revision(), before) << "a refused command wrote to the save";
  }
  EXPECT_EQ(app.store.getString(GameData::KEY_GIFT_CLAIMS), c.claimsAfter);
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BALL), c.balanceAfter);
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BIRTH), c.rateAfter);
  for (const auto& [key, value] : c.integersAfter) EXPECT_EQ(app.store.getInteger(key), value) << key;
}

const std::string kFlavour0 = GameData::rowLevelKey(0);
const std::string kFlavour3 = GameData::rowLevelKey(3);
const std::string kTools0 = GameData::toolLevelKey(0);
const std::string kTools3 = GameData::toolLevelKey(3);
const std::string kTapTools = GameData::toolLevelKey(GameData::TAP_TOOL_GROUP);

// Prices are in balls and the balance in hundredths, so a level at 15 takes 1500: 2000 becomes
// 500, while 1499 is refused. At tool level 2 a flavour 0 level adds 1 x 20, taking the rate from
// 7 to 27. A power item at 2000 takes 200000, and the rate goes from 5 to 1005 or 18005. The
// largest gift is 21474836, whose 2147483600 hundredths still fit an int; one ball more does not,
// yet its day becomes done. Only a day already done is refused as such; one never marked as sent
// is still credited.
INSTANTIATE_TEST_SUITE_P(
    EveryPurchaseAndCredit, Commands,
    testing::Values(
        // Flavour 0 adds 1 tenth a second a level, times its tool multiplier (x20 at tool level 2).
        CommandCase{"FlavourLevelChargesTheQuoteExactly", "2000", "7", {{kFlavour0, 0}},
                    [] { return any(BuyFlavourLevel(0, BigNumber(15))); }, Refusal::None, "500", "8", {{kFlavour0, 1}}},
        CommandCase{"FlavourLevelAtTheToolMultiplier", "2000", "7", {{kFlavour0, 4}, {kTools0, 2}},
                    [] { return any(BuyFlavourLevel(0, BigNumber(20))); }, Refusal::None, "0", "27", {{kFlavour0, 5}}},
        CommandCase{"FlavourLevelOneHundredthShort", "1499", "7", {{kFlavour0, 0}},
                    [] { return any(BuyFlavourLevel(0, BigNumber(15))); }, Refusal::ShortBalance, "1499", "7", {{kFlavour0, 0}}},
        // Flavour 3 (birth 100) at level 10: x1 to x2 adds 10 x 100 x 1, x2 to x20 adds 10 x 100 x 18.
        CommandCase{"PowerItemFirstTier", "1000000", "5", {{kFlavour3, 10}, {kTools3, 0}},
                    [] { return any(BuyFlavourItem(3, BigNumber(2000))); }, Refusal::None, "800000", "1005", {{kTools3, 1}}},
        CommandCase{"PowerItemSecondTier", "1000000", "5", {{kFlavour3, 10}, {kTools3, 1}},
                    [] { return any(BuyFlavourItem(3, BigNumber(2000))); }, Refusal::None, "800000", "18005", {{kTools3, 2}}},
        CommandCase{"PowerItemAllTiersBought", "1000000", "5", {{kFlavour3, 10}, {kTools3, 3}},
                    [] { return any(BuyFlavourItem(3, BigNumber(2000))); }, Refusal::SoldOut, "1000000", "5", {{kTools3, 3}}},
        CommandCase{"PowerItemShort", "199999", "5", {{kFlavour3, 10}, {kTools3, 0}},
                    [] { return any(BuyFlavourItem(3, BigNumber(2000))); }, Refusal::ShortBalance, "199999", "5", {{kTools3, 0}}},
        CommandCase{"TapToolNext", "50000", "5", {{kTapTools, 0}},
                    [] { return any(BuyTapTool(BigNumber(500))); }, Refusal::None, "0", "5", {{kTapTools, 1}}},
        CommandCase{"TapToolAllSixBought", "90000000", "5", {{kTapTools, 6}},
                    [] { return any(BuyTapTool(BigNumber(500))); }, Refusal::SoldOut, "90000000", "5", {{kTapTools, 6}}},
        CommandCase{"RepairToolBelowTheLimit", "5000", "5", {{GameData::KEY_FIX_CHIM, 5}},
                    [] { return any(BuyRepairTool(1, BigNumber(50))); }, Refusal::None, "0", "5", {{GameData::KEY_FIX_CHIM, 6}}},
        CommandCase{"RepairToolAtTheLimit", "900000", "5", {{GameData::KEY_FIX_WATER, 6}},
                    [] { return any(BuyRepairTool(2, BigNumber(50))); }, Refusal::AtLimit, "900000", "5", {{GameData::KEY_FIX_WATER, 6}}},
        CommandCase{"RepairToolShort", "4999", "5", {{GameData::KEY_FIX_MACH, 0}},
                    [] { return any(BuyRepairTool(0, BigNumber(50))); }, Refusal::ShortBalance, "4999", "5", {{GameData::KEY_FIX_MACH, 0}}},
        CommandCase{"GiftOfBalls", "1", "5", {}, [] { return any(CreditGift("2026-01-12", 200)); }, Refusal::None,
                    "20001", "5", {}, "2026-01-12=sent", "2026-01-12=done"},
        CommandCase{"GiftLostAndNeverSent", "1", "5", {}, [] { return any(CreditGift("2026-01-12", 21474836)); },
                    Refusal::None, "2147483601", "5", {}, "", "2026-01-12=done"},
        CommandCase{"GiftOfADayDoneAlready", "1", "5", {}, [] { return any(CreditGift("2026-01-12", 200)); },
                    Refusal::AlreadyDone, "1", "5", {}, "2026-01-11=sent,2026-01-12=done", "2026-01-11=sent,2026-01-12=done"},
        CommandCase{"GiftTooLargeForItsHundredths", "1", "5", {}, [] { return any(CreditGift("2026-01-12", 21474837)); },
                    Refusal::OutOfRange, "1", "5", {}, "2026-01-12=sent", "2026-01-12=done"},
        CommandCase{"GiftBelowZero", "1", "5", {}, [] { return any(CreditGift("2026-01-12", -1)); }, Refusal::OutOfRange,
                    "1", "5", {}, "2026-01-12=sent", "2026-01-12=done"},
        CommandCase{"TutorialReward", "99", "5", {}, [] { return any(TutorialReward{}); }, Refusal::None, "20099", "5", {}}),
    [](const testing::TestParamInfo<CommandCase>& each) { return std::string(each.param.name); });

class Purchase : public testing::Test {
 protected:
  platform::TestApp app;
};

// Balance, rate, level and the callback's own write must reach the save together, so that no saved
// state holds a paid price without its level.
TEST_F(Purchase, AFirstLevelAndWhatItCausesAreSavedAsOneChange) {
  app.store.setString(GameData::KEY_TOTAL_BALL, "1500");
  // Taken after the balance is set, so the setup write is not counted as part of the purchase.
  const int transactions = app.store.savedTransactions();
  int told = -1;
  // The callback receives the flavour's index and runs while the purchase's change is still open.
  // That is why the tutorial step it writes is among the keys of the same transaction.
  const BuyFlavourLevel purchase(0, BigNumber(15), [&](int flavour) {
    told = flavour;
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 5);
  });
  ASSERT_TRUE(postCommand(purchase).succeeded());
  EXPECT_EQ(told, 0);
  EXPECT_EQ(app.store.savedTransactions(), transactions + 1);
  for (const char* key : {GameData::KEY_TOTAL_BALL, GameData::KEY_TOTAL_BIRTH, GameData::KEY_TUTORIAL_STEP, "row_level_0"}) {
    EXPECT_TRUE(app.store.lastSavedKeys().contains(key)) << key;
  }
}

// The callback belongs to the first level only. Flavour 2 already has level 1 here, and 100000
// hundredths cover the 40000 charged, so the purchase succeeds without calling it.
TEST_F(Purchase, ALaterLevelTellsNobody) {
  app.store.setString(GameData::KEY_TOTAL_BALL, "100000");
  app.store.setInteger(GameData::rowLevelKey(2), 1);
  bool told = false;
  ASSERT_TRUE(postCommand(BuyFlavourLevel(2, BigNumber(400), [&](int) { told = true; })).succeeded());
  EXPECT_FALSE(told);
}

// Changes nest: the command opens its own inside this one, and only the end of the outermost
// writes the save.
TEST_F(Purchase, PostedInsideAnotherChangeItIsSavedWithIt) {
  const int transactions = app.store.savedTransactions();
  {
    // Its scope sets the moment of saving. The count is unchanged inside the braces and one higher
    // after them, with the keys of both writes in one transaction.
    const StateChange change;
    change.store().setInteger(GameData::KEY_TUTORIAL_STEP, 12);
    postCommand(TutorialReward{});
    EXPECT_EQ(app.store.savedTransactions(), transactions) << "saved at the inner change";
  }
  EXPECT_EQ(app.store.savedTransactions(), transactions + 1);
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TOTAL_BALL));
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TUTORIAL_STEP));
}

// Each price is worked out from the whole-ball price before it, so a fraction cut off at one step
// is not carried into the next. The chain therefore differs from the price table: its eleventh
// price is 53, while flavourLevelPrice(0, 10) gives 63.
TEST_F(Purchase, TheOpenDialogsNextPriceIsGrownAtAHundredthAndCutToWholeBalls) {
  // Flavour 0 bought level after level in the open dialog shows these prices.
  const std::vector<int> shown{15, 17, 19, 21, 24, 27, 31, 35, 40, 46, 53};
  // Stops one short of the end because each price is checked against its successor; eleven prices
  // make ten checks.
  for (std::size_t at = 0; at + 1 < shown.size(); ++at) {
    EXPECT_EQ(BuyFlavourLevel(0, BigNumber(shown[at])).nextPrice(), BigNumber(shown[at + 1])) << "after " << shown[at];
  }
}

// The amount is in the balance's own unit, hundredths, and is not multiplied as a price would be:
// 1000 less 110 leaves 890.
struct MeltCase {
  const char* name;
  const char* balance;
  int amount;
  const char* after;
};
void PrintTo(const MeltCase& each, std::ostream* out) { *out << each.name; }

class Melting : public testing::TestWithParam<MeltCase> {
 protected:
  platform::TestApp app;
};

// Checks both the returned balance and the stored one, which must agree. A balance of 50 with 110
// to melt ends at 0 and not at -60.
TEST_P(Melting, TakesTheAmountButNeverBelowZero) {
  app.store.setString(GameData::KEY_TOTAL_BALL, GetParam().balance);
  Economy economy(app.store);
  EXPECT_EQ(economy.melt(BigNumber(GetParam().amount)), BigNumber(std::string_view(GetParam().after)));
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BALL), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Balances, Melting,
                         testing::Values(MeltCase{"MoreThanTheAmount", "1000", 110, "890"},
                                         MeltCase{"ExactlyTheAmount", "110", 110, "0"},
                                         MeltCase{"LessThanTheAmount", "50", 110, "0"}),
                         [](const testing::TestParamInfo<MeltCase>& each) { return std::string(each.param.name); });

// The tables hold whole balls, and chargeOf() converts a price to the hundredths taken from the
// balance: 50 becomes 5000. The tap tool price is built from text because it is too large for an
// int.
TEST(EconomyPrices, AreTheTablesInWholeBalls) {
  EXPECT_EQ(Economy::flavourLevelPrice(0, 10), BigNumber(63));
  EXPECT_EQ(Economy::flavourItemPrice(0, 2), BigNumber(15000000));
  EXPECT_EQ(Economy::tapToolPrice(5), BigNumber(std::string_view("400000000000")));
  EXPECT_EQ(Economy::repairToolPrice(), BigNumber(50));
  EXPECT_EQ(Economy::chargeOf(BigNumber(50)), BigNumber(5000));
}

}  // namespace
