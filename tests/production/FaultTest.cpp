/*
 * Drives faults through the launched game, from the stored flag to the alarm, pictures and repair
 * buttons. A test starts a fault through the factory, runs a frame so that the scene catches up,
 * presses a button, and then reads flags, counters and looping sounds. The tutorial step decides
 * much of the outcome: whether faults may break out, whether they end by themselves, and what the
 * chimney button does. The last tests repeat the wiring checks for each kind that has a button.
 */
#include "tests/production/FactoryFixture.h"

#include <initializer_list>
#include <limits>

#include "platform/core/Sprite.h"
#include "platform/widgets/Button.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::BigNumber;

class Faults : public FactoryFixture {
 protected:
  // Launches with both random delays at their shortest (30 s).
  void launchAtStep(int step) {
    // The step and the queued delays are set before launch because the game may read them while it
    // starts.
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, step);
    app.random.nextInts = {0, 0};
    launch();
  }
  int count(const char* key) { return app.store.getInteger(key); }
  bool shown(const char* name) { return app.find(name)->isVisible(); }
  // Presses a repair button with a touch that ends on it.
  void press(const char* button) { app.tap(app.find(button)->position()); }
  // Presses it without a frame in between, so no production tick saves before the test looks.
  void pressAtOnce(const char* button) {
    app.touchBegin(app.find(button)->position());
    app.touchEnd(app.find(button)->position());
  }
  // Whether the last saved change held all of these keys.
  bool savedTogether(std::initializer_list<const char*> keys) {
    // Looks only at the latest save, so call it before another frame can save something else.
    for (const char* key : keys) {
      if (!app.store.lastSavedKeys().contains(key)) return false;
    }
    return true;
  }
  std::size_t alarmsLooping(const std::string& path) {
    std::size_t looping = 0;
    // Adds 1 for each loop of this file, so an expected count of one also rules out a doubled
    // alarm.
    for (const auto* effect : app.audio.loopingNow()) looping += effect->path == path;
    return looping;
  }
};

TEST_F(Faults, AFaultWithoutToolsSetsItsFlagAlarmAndButtons) {
  launchAtStep(15);
  factory->saveError("ch_error", "fix_chim", "broken_mach_2.wav", true);
  // The flag and alarm are set by the call itself; the buttons and pictures are checked after a
  // frame.
  app.step();
  EXPECT_TRUE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_EQ(alarmsLooping("Audio/broken_mach_2.wav"), 1u);
  EXPECT_EQ(count(GameData::KEY_ERROR_COUNT), 1);
  EXPECT_TRUE(shown("chimneyAnimation"));
  EXPECT_FALSE(shown("chimneyPicture"));
  // All three buttons appear although only the chimney is broken, so the player has to choose the
  // right one.
  for (const char* button : {"machineRepairButton", "chimneyRepairButton", "waterRepairButton"}) {
    EXPECT_TRUE(shown(button)) << button;
  }
  app.tap(poolCentre());
  EXPECT_EQ(balance(), BigNumber()) << "taps produce nothing during a fault";
}

// One more than the largest int would overflow, so both counters hold their value. A held tool is
// used because preventing a fault raises the fault count and the repair count in a single call.
TEST_F(Faults, CountsAtTheLargestIntegerStayThere) {
  launchAtStep(15);
  app.store.setInteger(GameData::KEY_ERROR_COUNT, std::numeric_limits<int>::max());
  app.store.setInteger(GameData::KEY_FIX_COUNT, std::numeric_limits<int>::max());
  app.store.setInteger(GameData::KEY_FIX_WATER, 1);
  factory->saveError("water_error", "fix_water", "broken_mach_3.wav", true);
  EXPECT_EQ(count(GameData::KEY_ERROR_COUNT), std::numeric_limits<int>::max());
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), std::numeric_limits<int>::max());
  EXPECT_EQ(count(GameData::KEY_FIX_WATER), 0) << "the tool is still used up";
}

// A prevented fault still counts as one fault and one repair, and takes the tool count from 2 to
// 1. It leaves no flag, no button and no sound at all, not even one that plays once.
TEST_F(Faults, AHeldToolPreventsTheFaultAndIsUsedUp) {
  launchAtStep(15);
  app.store.setInteger(GameData::KEY_FIX_WATER, 2);
  factory->saveError("water_error", "fix_water", "broken_mach_3.wav", true);
  app.step();
  EXPECT_FALSE(app.store.getBool(GameData::KEY_WATER_ERROR));
  EXPECT_EQ(count(GameData::KEY_FIX_WATER), 1);
  EXPECT_EQ(count(GameData::KEY_ERROR_COUNT), 1);
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), 1);
  EXPECT_TRUE(app.audio.effects.empty());
  EXPECT_FALSE(shown("waterRepairButton"));
}

TEST_F(Faults, TheMatchingRepairButtonEndsTheFaultAndStopsTheAlarm) {
  launchAtStep(15);
  factory->saveError("ch_error", "fix_chim", "broken_mach_2.wav", true);
  app.step();
  press("chimneyRepairButton");
  EXPECT_FALSE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_EQ(alarmsLooping("Audio/broken_mach_2.wav"), 0u);
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), 1);
  EXPECT_FALSE(shown("chimneyRepairButton"));
  EXPECT_FALSE(shown("chimneyAnimation"));
  auto* icon = app.find<platform::Sprite>("chimneyFixingIcon");
  app.run(1.0f);
  // rfind from position 0 succeeds only if the name starts with this prefix, so any frame of the
  // wrench animation passes.
  EXPECT_TRUE(icon->frameName().rfind("icon_fixing_", 0) == 0) << icon->frameName();
  app.run(3.0f);
  EXPECT_EQ(icon->opacity(), 0) << "the wrench fades out after about 3.5 s";
}

TEST_F(Faults, AnotherKindsButtonLeavesTheFaultAndItsAlarm) {
  launchAtStep(15);
  factory->saveError("water_error", "fix_water", "broken_mach_3.wav", true);
  app.step();
  press("machineRepairButton");
  EXPECT_TRUE(app.store.getBool(GameData::KEY_WATER_ERROR));
  EXPECT_EQ(alarmsLooping("Audio/broken_mach_3.wav"), 1u);
  // The press counts as a repair even though it mended nothing.
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), 1);
}

TEST_F(Faults, TheChimneyButtonDoesNothingUpToStepEightAndAdvancesTheTutorialAtNine) {
  // As left by step 7: the forced chimney fault is stored.
  app.store.setBool(GameData::KEY_CH_ERROR, true);
  launchAtStep(8);
  press("chimneyRepairButton");
  EXPECT_TRUE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), 0);

  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 9);
  // The step was changed in the store while the game was running, and the hand appears once a
  // frame has noticed it.
  app.step();
  EXPECT_TRUE(shown("tutHand"));
  press("chimneyRepairButton");
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 10);
  EXPECT_FALSE(shown("tutHand"));
  EXPECT_TRUE(shown("tut_page_6.png"));
  EXPECT_FALSE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), 1);
}

TEST_F(Faults, APreventedFaultARepairAndTheTutorialsRepairAreEachSavedAsOneChange) {
  // Step 9, so that the chimney repair at the end also moves the tutorial on.
  launchAtStep(9);
  app.store.setInteger(GameData::KEY_FIX_WATER, 1);
  int before = app.store.savedTransactions();
  factory->saveError("water_error", "fix_water", "broken_mach_3.wav", true);
  EXPECT_EQ(app.store.savedTransactions(), before + 1);
  EXPECT_TRUE(savedTogether({GameData::KEY_ERROR_COUNT, GameData::KEY_FIX_WATER, GameData::KEY_FIX_COUNT}));

  factory->saveError("mech_error", "fix_mach", "broken_mach_1.wav", true);
  app.step();
  // Read again after the frame, since a production tick in it may have saved on its own.
  before = app.store.savedTransactions();
  pressAtOnce("machineRepairButton");
  EXPECT_EQ(app.store.savedTransactions(), before + 1);
  EXPECT_TRUE(savedTogether({GameData::KEY_MACH_ERROR, GameData::KEY_FIX_COUNT}));

  factory->saveError("ch_error", "fix_chim", "broken_mach_2.wav", true);
  app.step();
  before = app.store.savedTransactions();
  pressAtOnce("chimneyRepairButton");
  EXPECT_EQ(app.store.savedTransactions(), before + 1);
  // The step, the flag and the count belong together: saved apart, an interruption could leave the
  // tutorial advanced with the chimney still broken.
  EXPECT_TRUE(savedTogether({GameData::KEY_TUTORIAL_STEP, GameData::KEY_CH_ERROR, GameData::KEY_FIX_COUNT}));
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 10);
}

TEST_F(Faults, NoFaultBreaksOutUpToStepSix) {
  launchAtStep(6);
  // Far longer than the 30 s delay, so only the tutorial step can be what holds the faults back.
  app.run(400.0f, 0.1f);
  EXPECT_EQ(count(GameData::KEY_ERROR_COUNT), 0);
}

TEST_F(Faults, TheGeneratorBreaksOutAFaultAfterItsDelay) {
  launchAtStep(15);
  app.random.nextUniforms = {0.5f};  // chimney
  // Stops short of the 30 s delay, and the next run crosses it. The margin is needed because
  // launching has already used up some frames.
  app.run(29.0f, 0.1f);
  EXPECT_EQ(count(GameData::KEY_ERROR_COUNT), 0);
  app.run(2.0f, 0.1f);
  EXPECT_EQ(count(GameData::KEY_ERROR_COUNT), 1);
  EXPECT_TRUE(app.store.getBool(GameData::KEY_CH_ERROR));
}

TEST_F(Faults, FaultsEndByThemselvesFromStepTenWithoutCountingARepair) {
  launchAtStep(10);
  app.random.nextInts = {0};  // the auto-clear delay of the first fault: 30 s
  factory->saveError("mech_error", "fix_mach", "broken_mach_1.wav", true);
  app.run(10.0f, 0.1f);
  EXPECT_TRUE(app.store.getBool(GameData::KEY_MACH_ERROR));
  app.run(25.0f, 0.1f);
  EXPECT_FALSE(app.store.getBool(GameData::KEY_MACH_ERROR));
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), 0);
  EXPECT_TRUE(app.audio.loopingNow().empty());
}

// At step 9 the tutorial waits for a press of the chimney button, and that button is hidden once
// no fault is left. A fault that ended by itself would take the button away.
TEST_F(Faults, FaultsNeverEndByThemselvesUpToStepNine) {
  launchAtStep(9);
  factory->saveError("water_error", "fix_water", "broken_mach_3.wav", true);
  app.run(400.0f, 0.1f);
  EXPECT_TRUE(app.store.getBool(GameData::KEY_WATER_ERROR));
}

// Only the flag is kept in the store. The alarm, the animation and the button all have to be
// brought back from it at launch.
TEST_F(Faults, AStoredFaultComesBackWithItsAlarmAfterARestart) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setBool(GameData::KEY_WATER_ERROR, true);
  launch();
  EXPECT_EQ(alarmsLooping("Audio/broken_mach_3.wav"), 1u);
  EXPECT_TRUE(shown("waterAnimation"));
  EXPECT_FALSE(shown("waterPicture"));
  EXPECT_TRUE(shown("waterRepairButton"));
}

TEST_F(Faults, StepSevenForcesAChimneyFaultOnTheFirstFrame) {
  launchAtStep(7);
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 8);
  EXPECT_TRUE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_TRUE(shown("tut_page_5.png"));
  EXPECT_EQ(alarmsLooping("Audio/broken_mach_2.wav"), 1u);
}

}  // namespace

namespace {

// The three kinds with buttons, written out here rather than taken from the
// factory's own table, so a button or tool wired to the wrong kind fails.
struct KindCase {
  const char* name;
  const char* flag;
  const char* tool;
  const char* sound;
  const char* button;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase. Failures then show the name and not raw bytes.
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

const std::vector<KindCase> kKinds{
    {"Machine", GameData::KEY_MACH_ERROR, GameData::KEY_FIX_MACH, "broken_mach_1.wav", "machineRepairButton"},
    {"Chimney", GameData::KEY_CH_ERROR, GameData::KEY_FIX_CHIM, "broken_mach_2.wav", "chimneyRepairButton"},
    {"Water", GameData::KEY_WATER_ERROR, GameData::KEY_FIX_WATER, "broken_mach_3.wav", "waterRepairButton"},
};

class EachKind : public Faults, public ::testing::WithParamInterface<KindCase> {
 protected:
  // The frame after the call makes the repair buttons visible, so that a test can press one next.
  void start(const KindCase& kind) {
    factory->saveError(kind.flag, kind.tool, kind.sound, true);
    app.step();
  }
  // Ends the fault without a button. This adds nothing to the repair count, which the total in the
  // first test below relies on.
  void end(const KindCase& kind) {
    factory->saveError(kind.flag, kind.tool, kind.sound, false);
    app.step();
  }
};

TEST_P(EachKind, ItsRepairButtonEndsItsOwnFaultAndNoOther) {
  launchAtStep(15);
  const KindCase& own = GetParam();
  for (const KindCase& other : kKinds) {
    // Compared as strings, because comparing two char pointers would compare addresses.
    if (std::string(other.name) == own.name) continue;
    start(other);
    // Possible because every fault shows all three buttons, so the wrong one can be pressed too.
    press(own.button);
    EXPECT_TRUE(app.store.getBool(other.flag)) << own.button << " ended the " << other.name << " fault";
    end(other);
  }
  start(own);
  press(own.button);
  EXPECT_FALSE(app.store.getBool(own.flag));
  // Every press counts a repair, whether or not its kind was broken.
  EXPECT_EQ(count(GameData::KEY_FIX_COUNT), static_cast<int>(kKinds.size()));
}

TEST_P(EachKind, OneHeldToolPreventsOnlyItsOwnFault) {
  launchAtStep(15);
  const KindCase& own = GetParam();
  // A single tool: if another kind's fault used it up, the count below would fall to 0 and its own
  // fault would no longer be prevented.
  app.store.setInteger(own.tool, 1);
  for (const KindCase& other : kKinds) {
    if (std::string(other.name) == own.name) continue;
    start(other);
    EXPECT_TRUE(app.store.getBool(other.flag)) << "the " << own.name << " tool prevented a " << other.name << " fault";
    EXPECT_EQ(count(own.tool), 1);
    end(other);
  }
  start(own);
  EXPECT_FALSE(app.store.getBool(own.flag));
  EXPECT_EQ(count(own.tool), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachKind, ::testing::ValuesIn(kKinds), test_support::ByName{});

}  // namespace
