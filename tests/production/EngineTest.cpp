// The production and fault engines on their own: no scene, no nodes, only
// the fake services and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bignum/BigNumber.h"
#include "platform/testing/TestApp.h"
#include "production/FaultEngine.h"
#include "production/FaultKind.h"
#include "production/ProductionEngine.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "state/TutorialStep.h"

namespace {

using platform::BigNumber;

// Gives each test a fresh fake app, whose store is where the tests set up a situation and read the
// outcome. The engines are built without arguments inside the tests, usually after the store is
// prepared. Balances are kept in hundredths of a ball, so 100 is one ball.
class Engine : public ::testing::Test {
 protected:
  // Reads the stored balance, not the one the engine holds, so an expectation on it also proves
  // that the engine saved its change. The engine's own view is checked through its balance()
  // method.
  BigNumber balance() { return readStoredNumber(app.store, GameData::KEY_TOTAL_BALL); }
  // Writes past the engine. A test that does this while an engine exists calls refresh() before it
  // relies on the engine's balance.
  void setBalance(int hundredths) { writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, BigNumber(hundredths)); }
  // Ball steps due over one second of frames of 1/60 s at a rate.
  int ballStepsInOneSecond(ProductionEngine& engine, const BigNumber& rate) {
    // Time is advanced before each question, as the game's frames would do. The engine's timers
    // are not reset here, so calling this twice in a row measures two consecutive seconds.
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
      engine.advance(1.0f / 60);
      steps += engine.ballStepDue(rate);
    }
    return steps;
  }

  platform::TestApp app{{320, 480}};
};

// With the water fault on, the same call takes away instead of adding: 250 - 100 leaves 150, and a
// loss of 1000 then stops at 0. With the machine fault instead, a credit of 1000 arrives as 500,
// and the stored maximum must follow the halved amount.
TEST_F(Engine, LossesStopAtZeroAndAMachineFaultHalvesEveryCredit) {
  setBalance(250);
  ProductionEngine engine;
  app.store.setBool(GameData::KEY_WATER_ERROR, true);
  engine.increaseCount(BigNumber(100));
  EXPECT_EQ(balance(), BigNumber(150));
  engine.increaseCount(BigNumber(1000));
  EXPECT_EQ(balance(), BigNumber());
  app.store.setBool(GameData::KEY_WATER_ERROR, false);
  app.store.setBool(GameData::KEY_MACH_ERROR, true);
  engine.increaseCount(BigNumber(1000));
  EXPECT_EQ(balance(), BigNumber(500));
  EXPECT_EQ(engine.balance(), BigNumber(500));
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_MAX_BALL), BigNumber(500));
}

// Fifteen balls are 1500 hundredths: 1499 is not enough and one more reaches the limit exactly.
// The further credit of 100 must not tell the callback again, and the stored step has moved on to
// the next page.
TEST_F(Engine, TheTappingLessonEndsOnceAtFifteenBalls) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::TAP_FIFTEEN_BALLS);
  ProductionEngine engine;
  int told = 0;
  engine.setTapLessonDoneCallback([&told] { ++told; });
  engine.increaseCount(BigNumber(1499));
  EXPECT_EQ(told, 0);
  engine.increaseCount(BigNumber(1));
  engine.increaseCount(BigNumber(100));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), TutorialStep::DRAWER_HINT_PAGE);
}

TEST_F(Engine, TheShareBoostRaisesTheRateByHalfUntilItsEnd) {
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  // The store holds the second at which the boost ends, not how long it lasts. The end itself is
  // outside the boost: at now + 180 the rate is back from 1500 to 1000.
  app.store.setString(GameData::KEY_SHARE_POWER, std::to_string(app.clock.now + 180));
  ProductionEngine engine;
  EXPECT_EQ(engine.refresh(), BigNumber(1500));
  app.clock.now += 180;
  EXPECT_EQ(engine.refresh(), BigNumber(1000)) << "the boost ends at its stored second";
}

// Guards against a rate kept too long. Changes of the store must show at the next refresh, and so
// must the boost's end, which only the clock brings about while the store stays as it was. With
// the flavour bought during the boost the rate is 2000 and half again, 3000.
TEST_F(Engine, TheRateFollowsEveryChangeOfTheStoreAndTheClockBetweenFrames) {
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "1000");
  ProductionEngine engine;
  EXPECT_EQ(engine.refresh(), BigNumber(1000));
  app.store.setString(GameData::KEY_SHARE_POWER, std::to_string(app.clock.now + 180));
  EXPECT_EQ(engine.refresh(), BigNumber(1500)) << "a share completed";
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "2000");
  EXPECT_EQ(engine.refresh(), BigNumber(3000)) << "a flavour bought during the boost";
  app.clock.now += 180;
  EXPECT_EQ(engine.refresh(), BigNumber(2000)) << "the boost ran out with the store unchanged";
  setBalance(700);
  engine.refresh();
  EXPECT_EQ(engine.balance(), BigNumber(700));
}

// A tick that changes nothing may be cut short, but it still has to return its text and must
// notice when the rate or a fault flag is different. No refresh comes between the flag's change
// and the tick. A tick of 100 hundredths is one ball, and ten ticks a second make the text 10.0.
TEST_F(Engine, AnIdleTickRunsAgainInFullOnceTheStoreOrTheRateChanged) {
  setBalance(500);
  ProductionEngine engine;
  engine.refresh();
  EXPECT_EQ(engine.runTick(BigNumber()), std::optional<std::string>("0.0/秒"));
  EXPECT_EQ(engine.runTick(BigNumber()), std::optional<std::string>("0.0/秒"));
  EXPECT_EQ(engine.runTick(BigNumber(100)), std::optional<std::string>("10.0/秒"));
  EXPECT_EQ(balance(), BigNumber(600));
  app.store.setBool(GameData::KEY_BATTERY_ERROR, true);
  EXPECT_EQ(engine.runTick(BigNumber(100)), std::optional<std::string>("0.0/秒"));
  EXPECT_EQ(engine.runTick(BigNumber(100)), std::optional<std::string>("0.0/秒"));
  app.store.setBool(GameData::KEY_BATTERY_ERROR, false);
  EXPECT_EQ(engine.runTick(BigNumber(100)), std::optional<std::string>("10.0/秒"));
  EXPECT_EQ(balance(), BigNumber(700));
  // Only the two ticks outside the battery fault were credited, 100 each; the idle ones and those
  // during the fault add nothing.
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_AUTO_BALL), BigNumber(200));
}

// During the chimney fault a tick melts balls. With none in stock it returns no text and leaves
// the count of melted balls at zero. The "0" passed to getString also covers a key that was never
// written.
TEST_F(Engine, AMeltingTickOfAnEmptyStockCountsAndShowsNothing) {
  app.store.setBool(GameData::KEY_CH_ERROR, true);
  ProductionEngine engine;
  EXPECT_EQ(engine.runTick(BigNumber(1000)), std::nullopt);
  EXPECT_EQ(app.store.getString(GameData::KEY_DISMISS_BALL, "0"), "0");
  setBalance(500);
  // The balance was written past the engine, so it is refreshed before the tick. The tick then
  // takes 100 of the 500, and the same 100 goes into the melted count.
  engine.refresh();
  EXPECT_EQ(engine.runTick(BigNumber(1000)), std::optional<std::string>("-10.0/秒"));
  EXPECT_EQ(balance(), BigNumber(400));
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_DISMISS_BALL), BigNumber(100));
}

// The yield is in whole balls while the stored numbers are in hundredths, so a yield of 20 is
// credited as 2000, both to the balance and to the count of tapped balls.
TEST_F(Engine, ATapCreditsItsYieldAndCountsIt) {
  app.store.setInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), 2);
  ProductionEngine engine;
  const BigNumber perTap = engine.tapYield();
  EXPECT_EQ(perTap, BigNumber(20));
  engine.creditTap(perTap);
  EXPECT_EQ(balance(), BigNumber(2000));
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_CLICK_BALL), BigNumber(2000));
}

// A production rate and the number of ball steps expected from it in one second.
struct BallPace {
  const char* name;
  int rate;
  int stepsPerSecond;
};
void PrintTo(const BallPace& each, std::ostream* out) { *out << each.name; }

class BallSteps : public Engine, public ::testing::WithParamInterface<BallPace> {};

TEST_P(BallSteps, ComeFasterAsTheRateGrows) {
  ProductionEngine engine;
  // The first second ends exactly on the step timer; count a second in the steady state.
  ballStepsInOneSecond(engine, BigNumber(GetParam().rate));
  // Sixty float steps of 1/60 do not add up to exactly one second, so a step near the edge may
  // fall into either neighbouring second; the tolerance of one allows for that.
  EXPECT_NEAR(ballStepsInOneSecond(engine, BigNumber(GetParam().rate)), GetParam().stepsPerSecond, 1);
}

// The last two rates sit on either side of a limit: 1000000 still belongs to five steps, and one
// more makes it six.
INSTANTIATE_TEST_SUITE_P(Rates, BallSteps,
                         ::testing::Values(BallPace{"Rate10", 10, 1}, BallPace{"Rate1000", 1000, 2},
                                           BallPace{"Rate10000", 10000, 3}, BallPace{"Rate100000", 100000, 4},
                                           BallPace{"Rate1000000", 1000000, 5},
                                           BallPace{"Rate1000001", 1000001, 6}),
                         [](const auto& pace) { return std::string(pace.param.name); });

// At a rate of 9 the step timer plays no part. 250 and 300 hundredths are two and three whole
// balls, so the change brings a single step, and the second after it none. The first refresh
// matters, as it gives the engine the two balls to compare with.
TEST_F(Engine, BelowTenTheBallsFollowOnlyAChangeOfWholeBalls) {
  setBalance(250);
  ProductionEngine engine;
  engine.refresh();
  EXPECT_EQ(ballStepsInOneSecond(engine, BigNumber(9)) + ballStepsInOneSecond(engine, BigNumber(9)), 0);
  setBalance(300);
  engine.refresh();
  EXPECT_EQ(ballStepsInOneSecond(engine, BigNumber(9)), 1);
  EXPECT_EQ(ballStepsInOneSecond(engine, BigNumber(9)), 0);
}

// 0.09 s is too early, and 0.02 s more makes 0.11 s, past the tenth. The balance of 10 shows that
// one tick was credited, although tickIfDue was called three times.
TEST_F(Engine, ATickComesOnceMoreThanATenthOfASecondHasPassed) {
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "10");
  ProductionEngine engine;
  engine.advance(0.09f);
  EXPECT_EQ(engine.tickIfDue(BigNumber(10)), std::nullopt);
  engine.advance(0.02f);
  EXPECT_EQ(engine.tickIfDue(BigNumber(10)), std::optional<std::string>("1.0/秒"));
  EXPECT_EQ(engine.tickIfDue(BigNumber(10)), std::nullopt) << "the timer restarts from zero";
  EXPECT_EQ(balance(), BigNumber(10));
}

// Tests the faults without a production engine. Their effects are read from the flags in the store
// and from the sounds looping in the fake audio.
class FaultEngineAlone : public Engine {
 protected:
  bool broken(const char* flag) { return app.store.getBool(flag); }
};

// The random numbers are queued before the engine is built, so that its first draws already use
// them. 31 s pass the 30 s delay, yet nothing breaks while the lesson is still at the fault hint.
// Another 31 s follow, so the outbreak is due whether or not the earlier wait counts.
TEST_F(FaultEngineAlone, NoOutbreakUpToTheFaultLessonThenOneAfterTheDelay) {
  app.random.nextInts = {0, 0, 0};  // automatic end, outbreak and the next outbreak at 30 s
  FaultEngine faults;
  faults.advance(31);
  faults.runOutbreak(TutorialStep::FAULT_HINT_PAGE);
  EXPECT_EQ(app.store.getInteger(GameData::KEY_ERROR_COUNT), 0);
  faults.advance(31);
  app.random.nextUniforms = {0.9f};  // water
  faults.runOutbreak(TutorialStep::DONE);
  EXPECT_TRUE(broken(GameData::KEY_WATER_ERROR));
  EXPECT_TRUE(faults.anyFatelError());
}

// An automatic end is held back in the same way until the repair lesson is over, even though its
// time has come. When it does run, it clears the flag and stops the alarm but leaves the repair
// count at 0, unlike a repair by the player.
TEST_F(FaultEngineAlone, AutomaticEndsWaitForTheRepairLessonAndCountNoRepair) {
  app.random.nextInts = {0, 0, 0};
  FaultEngine faults;
  faults.saveError(GameData::KEY_MACH_ERROR, GameData::KEY_FIX_MACH, "broken_mach_1.wav", true);
  EXPECT_TRUE(faults.anyFault());
  EXPECT_FALSE(faults.anyFatelError()) << "the machine fault is not a fatal one";
  faults.advance(31);
  faults.runAutoClear(TutorialStep::REPAIR_CHIMNEY);
  EXPECT_TRUE(broken(GameData::KEY_MACH_ERROR));
  faults.advance(31);
  faults.runAutoClear(TutorialStep::REPAIRED_PAGE);
  EXPECT_FALSE(faults.anyFault());
  EXPECT_EQ(app.store.getInteger(GameData::KEY_FIX_COUNT), 0);
  EXPECT_TRUE(app.audio.loopingNow().empty());
}

TEST_F(FaultEngineAlone, TheIndicatorFollowsTheFaultAndTheStoredOneComesBackOnce) {
  app.store.setBool(GameData::KEY_CH_ERROR, true);
  FaultEngine faults;
  std::vector<bool> indicator;
  // Set before the restore, since the restore is what reports the stored fault as shown. The
  // second restore must add neither another report nor another alarm, hence one true, one false
  // and one looping sound.
  faults.setShowErrorCallback([&indicator](bool shown) { indicator.push_back(shown); });
  faults.restoreStoredFaultsOnce();
  faults.restoreStoredFaultsOnce();
  EXPECT_TRUE(faults.storedFaultsRestored());
  ASSERT_EQ(app.audio.loopingNow().size(), 1u);
  EXPECT_EQ(app.audio.loopingNow().front()->path, "Audio/broken_mach_2.wav");
  faults.repair(kChimney);
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
  EXPECT_TRUE(app.audio.loopingNow().empty());
  EXPECT_EQ(app.store.getInteger(GameData::KEY_FIX_COUNT), 1);
}

// Which fault alarms are looping, by file.
std::vector<std::string> loopingAlarms(const platform::FakeAudio& audio) {
  std::vector<std::string> paths;
  for (const auto* effect : audio.loopingNow()) paths.push_back(effect->path);
  // Sorting makes the result independent of the order in which the alarms started. Duplicates are
  // kept, so an alarm looping twice would show up as two entries.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Two restored faults have an alarm each. Repairing the water must stop file 3 and leave the
// machine's file 1 looping, so each alarm has to be remembered together with its fault.
TEST_F(FaultEngineAlone, EachRestoredFaultsAlarmStopsWhenThatFaultIsRepaired) {
  app.store.setBool(GameData::KEY_MACH_ERROR, true);
  app.store.setBool(GameData::KEY_WATER_ERROR, true);
  FaultEngine faults;
  faults.restoreStoredFaultsOnce();
  EXPECT_EQ(loopingAlarms(app.audio), (std::vector<std::string>{"Audio/broken_mach_1.wav", "Audio/broken_mach_3.wav"}));
  faults.repair(kWater);
  EXPECT_EQ(loopingAlarms(app.audio), (std::vector<std::string>{"Audio/broken_mach_1.wav"}));
  faults.repair(kMachine);
  EXPECT_TRUE(loopingAlarms(app.audio).empty());
}

TEST_F(FaultEngineAlone, AFaultsAlarmStopsWithItWhileAnotherFaultGoesOn) {
  FaultEngine faults;
  faults.saveError(GameData::KEY_CH_ERROR, GameData::KEY_FIX_CHIM, "broken_mach_2.wav", true);
  faults.saveError(GameData::KEY_WATER_ERROR, GameData::KEY_FIX_WATER, "broken_mach_3.wav", true);
  // Breaking out again while it is on keeps one alarm for the fault.
  faults.saveError(GameData::KEY_WATER_ERROR, GameData::KEY_FIX_WATER, "broken_mach_3.wav", true);
  // Two entries, not three: a second water alarm from the repeated outbreak would appear here as a
  // duplicate.
  EXPECT_EQ(loopingAlarms(app.audio), (std::vector<std::string>{"Audio/broken_mach_2.wav", "Audio/broken_mach_3.wav"}));
  faults.repair(kChimney);
  EXPECT_EQ(loopingAlarms(app.audio), (std::vector<std::string>{"Audio/broken_mach_3.wav"}));
  // A button of a kind that is not broken leaves the other fault's alarm alone.
  faults.repair(kMachine);
  EXPECT_EQ(loopingAlarms(app.audio), (std::vector<std::string>{"Audio/broken_mach_3.wav"}));
}

// One automatic end covers all the faults that are on, so a single call after the 30 s delay must
// clear both flags and stop both alarms, including those that were started by the restore.
TEST_F(FaultEngineAlone, TheAutomaticEndOfTwoRestoredFaultsSilencesBoth) {
  app.random.nextInts = {0, 0, 0};
  app.store.setBool(GameData::KEY_CH_ERROR, true);
  app.store.setBool(GameData::KEY_BATTERY_ERROR, true);
  FaultEngine faults;
  faults.restoreStoredFaultsOnce();
  EXPECT_EQ(loopingAlarms(app.audio), (std::vector<std::string>{"Audio/broken_mach_2.wav", "Audio/broken_mach_4.wav"}));
  faults.advance(31);
  faults.runAutoClear(TutorialStep::DONE);
  EXPECT_FALSE(faults.anyFault());
  EXPECT_TRUE(loopingAlarms(app.audio).empty());
}

}  // namespace
