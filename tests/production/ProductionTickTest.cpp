/*
 * Runs the launched game for short spans and checks what its production ticks do to the balance,
 * the statistics, the rate label and the number of saves. Amounts are hundredths of a ball, and a
 * tick comes at most every 0.1 s, so a stored rate of 1000 adds 10 balls a tick and shows as 100.0
 * a second. The store is filled before launch(), which already runs 0.6 s of frames and therefore
 * several ticks. For that reason tests either compare differences taken after launch or use
 * amounts that do not depend on the tick count.
 */
#include "tests/production/FactoryFixture.h"

namespace {

using platform::BigNumber;

// One combination of faults with its effect on a single tick. The change of the balance and the
// growth of the statistic are kept apart because a machine fault makes them differ.
struct TickCase {
  const char* name;
  bool machine, chimney, water, battery;
  const char* label;      // rate label after one tick at rate 1000
  int balanceChange;      // change of a balance of 1000000 over one tick
  const char* statistic;  // key that grows
  int statisticGrowth;
};
void PrintTo(const TickCase& each, std::ostream* out) { *out << each.name; }

class ProductionTick : public FactoryFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ProductionTick, FollowsTheFaultTable) {
  const TickCase& c = GetParam();
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  // Large enough that the losses of launch and measurement, at most 1000 a tick, stay far from
  // zero, where they would be cut short.
  app.store.setString(GameData::KEY_TOTAL_BALL, "1000000");
  app.store.setBool(GameData::KEY_MACH_ERROR, c.machine);
  app.store.setBool(GameData::KEY_CH_ERROR, c.chimney);
  app.store.setBool(GameData::KEY_WATER_ERROR, c.water);
  app.store.setBool(GameData::KEY_BATTERY_ERROR, c.battery);
  launch();
  // Start from a fresh tick timer: launch ran frames already.
  const BigNumber before = balance();
  const BigNumber statisticBefore = readStoredNumber(app.store, c.statistic);
  // Seven frames of 1/60 s pass 0.1 s once, so exactly one tick happens from a reset timer.
  app.run(0.2f);
  const BigNumber afterTwo = balance();
  // Takes the smaller from the larger, so gains and losses both give a positive amount. The
  // direction is checked separately below.
  const BigNumber perTick = afterTwo > before ? afterTwo - before : before - afterTwo;
  const BigNumber statisticPerTick = readStoredNumber(app.store, c.statistic) - statisticBefore;
  // 0.2 s of frames holds one or two ticks; compare per tick.
  ASSERT_FALSE(statisticPerTick == BigNumber()) << c.name;
  // The growth of the statistic tells how many ticks ran. With the machine fault, a growth of 1000
  // at 500 a tick means 2 ticks, so the balance must have moved by 2 * 250 = 500. Without the
  // assertion above, zero ticks would let the amounts match as 0 = 0.
  const BigNumber ticks = statisticPerTick / BigNumber(c.statisticGrowth);
  EXPECT_EQ(statisticPerTick % BigNumber(c.statisticGrowth), BigNumber()) << c.name;
  EXPECT_EQ(perTick, BigNumber(c.balanceChange < 0 ? -c.balanceChange : c.balanceChange) * ticks) << c.name;
  EXPECT_EQ(afterTwo >= before, c.balanceChange >= 0) << c.name;
  EXPECT_EQ(rateText(), c.label) << c.name;
}

// Losses replace production instead of being taken off it: at a rate of 1000 the chimney costs 100
// a tick and the water 1000. Both together cost 110, not the sum of the two. With water and
// machine the label and the statistic keep the full 1000, and just the credited amount is halved
// to 500. A battery fault does not stop the chimney's loss.
INSTANTIATE_TEST_SUITE_P(
    Faults, ProductionTick,
    ::testing::Values(TickCase{"none", false, false, false, false, "100.0/秒", 1000, GameData::KEY_AUTO_BALL, 1000},
                      // The machine fault halves the tick, which is shown and counted so (500), and the
                      // crediting halves every amount again, so a quarter of the rate reaches the balance.
                      TickCase{"machine", true, false, false, false, "50.0/秒", 250, GameData::KEY_AUTO_BALL, 500},
                      TickCase{"chimney", false, true, false, false, "-10.0/秒", -100, GameData::KEY_DISMISS_BALL, 100},
                      TickCase{"water", false, false, true, false, "-100.0/秒", -1000, GameData::KEY_DISMISS_BALL, 1000},
                      TickCase{"chimney+water", false, true, true, false, "-11.0/秒", -110, GameData::KEY_DISMISS_BALL, 110},
                      TickCase{"water+machine", true, false, true, false, "-100.0/秒", -500, GameData::KEY_DISMISS_BALL, 1000},
                      TickCase{"chimney+battery", false, true, false, true, "-10.0/秒", -100, GameData::KEY_DISMISS_BALL, 100}),
    [](const ::testing::TestParamInfo<TickCase>& tick) {
      std::string name = tick.param.name;
      // A parameter name may hold only letters, digits and underscores, so the plus sign has to
      // go.
      for (char& c : name) if (c == '+') c = '_';
      return name;
    });

TEST_F(FactoryFixture, BatteryFaultStopsProductionButCountsAZeroTick) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  app.store.setBool(GameData::KEY_BATTERY_ERROR, true);
  launch();
  app.run(1.0f);
  EXPECT_EQ(balance(), BigNumber());
  // The label has to read zero and not the stored rate, which shows that ticks go on under a
  // battery fault and yield nothing.
  EXPECT_EQ(rateText(), "0.0/秒");
}

TEST_F(FactoryFixture, ATickAndATapSaveTheirStatisticWithTheBalance) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  launch();
  app.run(0.2f);
  ASSERT_GT(balance(), BigNumber());
  // Both keys must be in the same last save. Were they saved one after the other, the last save
  // would hold just one of them.
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_AUTO_BALL));
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TOTAL_BALL));

  const int before = app.store.savedTransactions();
  // No frame runs between the two touch calls, so no tick can add a save of its own to the count.
  app.touchBegin(poolCentre());
  app.touchEnd(poolCentre());
  EXPECT_EQ(app.store.savedTransactions(), before + 1);
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_CLICK_BALL));
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TOTAL_BALL));
}

struct IdleTickCase {
  const char* name;
  const char* rate;
  bool battery;
};
void PrintTo(const IdleTickCase& each, std::ostream* out) { *out << each.name; }

class TickThatProducesNothing : public FactoryFixture, public ::testing::WithParamInterface<IdleTickCase> {};

// The first half shows that idle ticks leave the store alone; the second half makes the rate
// productive in the running game and expects saving to resume without a new launch.
TEST_P(TickThatProducesNothing, SavesNothingUntilTheRateMakesBallsAgain) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, GetParam().rate);
  app.store.setString(GameData::KEY_TOTAL_BALL, "500");
  app.store.setString(GameData::KEY_AUTO_BALL, "700");
  app.store.setBool(GameData::KEY_BATTERY_ERROR, GetParam().battery);
  launch();
  const int before = app.store.savedTransactions();
  app.run(2.0f);
  EXPECT_EQ(app.store.savedTransactions(), before) << "twenty ticks that changed nothing";
  EXPECT_EQ(stored(GameData::KEY_TOTAL_BALL), "500");
  EXPECT_EQ(stored(GameData::KEY_AUTO_BALL), "700");

  app.store.setBool(GameData::KEY_BATTERY_ERROR, false);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  // Counted after the two writes above, so that they cannot pass for the save of a tick.
  const int producing = app.store.savedTransactions();
  app.step();
  app.run(0.2f);
  EXPECT_GT(app.store.savedTransactions(), producing);
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_AUTO_BALL));
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TOTAL_BALL));
  EXPECT_GT(balance(), BigNumber(500));
}

INSTANTIATE_TEST_SUITE_P(Production, TickThatProducesNothing,
                         ::testing::Values(IdleTickCase{"ARateOfZero", "0", false},
                                           IdleTickCase{"ABatteryFault", "1000", true}),
                         [](const ::testing::TestParamInfo<IdleTickCase>& test) { return std::string(test.param.name); });

TEST_F(FactoryFixture, AnUnreadableBalanceIsKeptAsideBeforeTheFirstTickReplacesIt) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  // The leading space makes the text unreadable as a number, and production then starts from zero.
  app.store.setString(GameData::KEY_TOTAL_BALL, " 1200");
  launch();
  app.run(0.5f);
  EXPECT_GT(balance(), BigNumber());
  const std::vector<std::pair<std::string, std::string>> expected{{GameData::KEY_TOTAL_BALL, " 1200"}};
  // Several ticks have run by now, yet the old text is kept exactly once and unchanged.
  EXPECT_EQ(app.store.keptUnreadable(), expected);
}

// At a rate of 1 the balance grows by the number of ticks, so its differences count them. The long
// frame of 0.5 s also leaves the tick timer at zero for the next part, where 1.2 s makes 40 frames
// of 0.03 s and 40 / 4 = 10 ticks.
TEST_F(FactoryFixture, TicksComeAtMostOncePerFrameAndRestartFromZero) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1");
  launch();
  const BigNumber start = balance();
  // A frame longer than a tick still gives one tick.
  app.step(0.5f);
  EXPECT_EQ(balance() - start, BigNumber(1));
  // Frames of 0.03 s pass 0.1 s on every fourth frame; the excess is dropped,
  // so 1.2 s gives 10 ticks, not 12.
  const BigNumber second = balance();
  app.run(1.2f, 0.03f);
  EXPECT_EQ(balance() - second, BigNumber(10));
  EXPECT_EQ(rateText(), "0.1/秒");
}

TEST_F(FactoryFixture, ShareBoostMultipliesTheRateByThreeHalvesWhileItLasts) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "10");
  // The stored value is the time at which the boost ends, not its length. While it lasts, a rate
  // of 10 becomes 15 a tick, shown as 1.5 a second.
  app.store.setString(GameData::KEY_SHARE_POWER, std::to_string(app.clock.now + 60));
  launch();
  app.run(0.2f);
  EXPECT_EQ(rateText(), "1.5/秒");
  // Moves the clock past the end of the boost without running a minute of frames.
  app.clock.now += 61;
  app.run(0.2f);
  EXPECT_EQ(rateText(), "1.0/秒");
}

struct BoostCase {
  const char* name;
  std::string stored;  // the saved end of the share boost
  const char* rate;    // shown at a rate of 1.0 a second
  bool logged;         // the saved text is reported as damaged
};
void PrintTo(const BoostCase& each, std::ostream* out) { *out << each.name; }

class StoredShareBoost : public FactoryFixture, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(StoredShareBoost, IsReadStrictlyAndNeverFromFarAhead) {
  const BoostCase& c = GetParam();
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "10");
  app.store.setString(GameData::KEY_SHARE_POWER, c.stored);
  launch();
  app.run(0.2f);
  EXPECT_EQ(rateText(), c.rate);
  // Compared in both directions: a damaged text must be reported, and a readable time must not be,
  // even when it gives no boost.
  EXPECT_EQ(app.logged("is not a time"), c.logged);
}

// The parameters are made without a fixture object, so the start time comes from a fresh FakeClock
// instead of app.clock.
const std::int64_t kNow = platform::FakeClock().now;

// An end 180 seconds ahead is accepted and one at 181 is ignored without a report. An end equal to
// the current time counts as over. Text past the 64-bit range, with a tail or with a minus sign is
// ignored and reported.
INSTANTIATE_TEST_SUITE_P(
    Production, StoredShareBoost,
    ::testing::Values(BoostCase{"AFreshShare", std::to_string(kNow + 180), "1.5/秒", false},
                      BoostCase{"AShareThatEnded", std::to_string(kNow), "1.0/秒", false},
                      BoostCase{"AnEndFartherAheadThanABoost", std::to_string(kNow + 181), "1.0/秒", false},
                      BoostCase{"PastThe64BitRange", "99999999999999999999", "1.0/秒", true},
                      BoostCase{"AFutureTimeWithTextAfterIt", std::to_string(kNow + 60) + "xyz", "1.0/秒", true},
                      BoostCase{"ANegativeTime", "-5", "1.0/秒", true}),
    [](const ::testing::TestParamInfo<BoostCase>& test) { return std::string(test.param.name); });

TEST_F(FactoryFixture, LossesNeverTakeTheBalanceBelowZeroAndStopCountingAtZero) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  app.store.setString(GameData::KEY_TOTAL_BALL, "2500");
  app.store.setBool(GameData::KEY_WATER_ERROR, true);
  launch();
  app.run(2.0f);
  EXPECT_EQ(balance(), BigNumber());
  // The third tick finds just 500 left but counts its full 1000, so the statistic reaches 3000 and
  // not 2500.
  EXPECT_EQ(stored(GameData::KEY_DISMISS_BALL), "3000") << "2500 -> 1500 -> 500 -> 0, then nothing counted";
  EXPECT_EQ(balanceText(), "0粒");
}

TEST_F(FactoryFixture, LargeRatesShowWithSeparators) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1234567");
  launch();
  app.run(0.2f);
  EXPECT_EQ(rateText(), "123,456.7/秒");
  // The number of ticks so far is not fixed, so the expected text is made from the balance itself.
  EXPECT_EQ(balanceText(), Utils::balanceText(balance()));
}

TEST_F(FactoryFixture, MaxBallAndFirstRecordFollowTheBalance) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "10");
  launch();
  app.run(0.5f);
  // A tick adds 10 hundredths, so the first whole ball needs ten ticks. Launch and this run make
  // about 66 frames, and with a tick on every seventh frame that is at most 9 ticks, or 90
  // hundredths.
  EXPECT_EQ(app.store.getString(GameData::KEY_FIRST_RECORD), "") << "less than one ball so far";
  app.run(1.0f);
  const std::string first = app.store.getString(GameData::KEY_FIRST_RECORD);
  EXPECT_EQ(first, "2026-01-01 00:00");
  // An hour later a second write would give a different text, so an unchanged record proves that
  // it was written once.
  app.clock.now += 3600;
  app.run(1.0f);
  EXPECT_EQ(app.store.getString(GameData::KEY_FIRST_RECORD), first) << "written once";
  EXPECT_EQ(stored(GameData::KEY_MAX_BALL), stored(GameData::KEY_TOTAL_BALL));
}

}  // namespace
