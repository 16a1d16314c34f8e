// The random draws behind the faults: how long until the next one, and which kind it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "platform/testing/TestApp.h"
#include "production/FaultEngine.h"
#include "production/FaultTimer.h"
#include "state/GameData.h"

namespace {

// Whole seconds until the timer runs out, found by running it a second at a time.
int delayOf(FaultTimer& timer) {
  // The delay is measured from outside, by counting one-second steps. The limit of 10000 ends the
  // loop if the timer never runs out, and the 9999 returned then fails the comparisons that
  // follow.
  int seconds = 0;
  while (!timer.hasRunOut() && seconds < 10000) {
    timer.advance(1);
    ++seconds;
  }
  // It runs out at the first whole second past its delay.
  return seconds - 1;
}

struct DelayCase {
  const char* name;
  long draw;
  int delay;
};
void PrintTo(const DelayCase& delay, std::ostream* out) { *out << delay.name; }

// The TestApp member is built before the test body, so its random source is in place when
// FaultTimer, which takes no argument, draws its delay.
class OutbreakDelay : public testing::TestWithParam<DelayCase> {
 protected:
  platform::TestApp app;
};

TEST_P(OutbreakDelay, IsThirtySecondsAndTheDrawModulo270) {
  app.random.nextInts = {GetParam().draw};
  FaultTimer timer;
  EXPECT_EQ(delayOf(timer), GetParam().delay);
}

TEST_P(OutbreakDelay, EachRestartDrawsANewOne) {
  // The constructor takes the 5, a delay of 35 seconds, and advancing by 100 goes past it.
  // restart() has to drop the elapsed time as well as take the second draw, otherwise a new delay
  // of 30 would count as over at once.
  app.random.nextInts = {5, GetParam().draw};
  FaultTimer timer;
  timer.advance(100);
  timer.restart();
  EXPECT_EQ(delayOf(timer), GetParam().delay);
}

// The delay is 30 + draw % 270: 539 leaves 269 and gives 299, 1000000 leaves 190 and gives 220,
// and 2147483647 leaves 37 and gives 67.
INSTANTIATE_TEST_SUITE_P(Draws, OutbreakDelay,
                         testing::Values(DelayCase{"Zero", 0, 30}, DelayCase{"One", 1, 31},
                                         DelayCase{"LastBeforeTheWrap", 269, 299}, DelayCase{"TheWrap", 270, 30},
                                         DelayCase{"PastTheWrap", 297, 57}, DelayCase{"TwiceRound", 539, 299},
                                         DelayCase{"AMillion", 1000000, 220},
                                         DelayCase{"TheLargestDraw", 2147483647, 67}),
                         [](const testing::TestParamInfo<DelayCase>& each) { return std::string(each.param.name); });

TEST(FaultDelays, OfManyDrawsSpanThirtyTo299Seconds) {
  platform::TestApp app;
  // The fixed seed makes the run repeatable. With 5000 draws over 270 possible delays, the chance
  // of missing a given one is about one in a hundred million, so both exact ends can be expected.
  app.random.seed(11);
  int shortest = 10000;
  int longest = 0;
  long total = 0;
  constexpr int kDraws = 5000;
  for (int draw = 0; draw < kDraws; ++draw) {
    FaultTimer timer;
    const int delay = delayOf(timer);
    shortest = std::min(shortest, delay);
    longest = std::max(longest, delay);
    total += delay;
  }
  EXPECT_EQ(shortest, 30);
  EXPECT_EQ(longest, 299);
  // The mean of 30..299 is 164.5; 5000 draws stay within a few seconds of it.
  EXPECT_NEAR(static_cast<double>(total) / kDraws, 164.5, 5.0);
}

struct KindCase {
  const char* name;
  float draw;
  const char* flag;
};
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

// The order matters: the share test below counts outbreaks by index and expects 35, 32 and 33
// percent in this order.
const std::array<const char*, 3> kFlags{GameData::KEY_MACH_ERROR, GameData::KEY_CH_ERROR, GameData::KEY_WATER_ERROR};

// The one kind whose flag is on, or null.
const char* flagOn(const platform::KeyValueStore& store) {
  const char* on = nullptr;
  for (const char* flag : kFlags) {
    if (!store.getBool(flag)) continue;
    // A second flag gives null just as no flag does, so the callers' null check covers both.
    if (on) return nullptr;
    on = flag;
  }
  return on;
}

class OutbreakKind : public testing::TestWithParam<KindCase> {
 protected:
  platform::TestApp app;
};

TEST_P(OutbreakKind, FollowsTheDraw) {
  app.random.nextUniforms = {GetParam().draw};
  FaultEngine faults;
  faults.issue_start();
  const char* on = flagOn(app.store);
  ASSERT_NE(on, nullptr) << "exactly one fault breaks out";
  EXPECT_STREQ(on, GetParam().flag);
}

// The lower end of a range belongs to it: 0.3499 is still the machine fault, 0.35 is already the
// chimney's, and 0.67 is already the water's.
INSTANTIATE_TEST_SUITE_P(Draws, OutbreakKind,
                         testing::Values(KindCase{"Zero", 0.0f, GameData::KEY_MACH_ERROR},
                                         KindCase{"JustBelowThirtyFivePercent", 0.3499f, GameData::KEY_MACH_ERROR},
                                         KindCase{"ThirtyFivePercent", 0.35f, GameData::KEY_CH_ERROR},
                                         KindCase{"Half", 0.5f, GameData::KEY_CH_ERROR},
                                         KindCase{"JustBelowSixtySeven", 0.6699f, GameData::KEY_CH_ERROR},
                                         KindCase{"SixtySevenPercent", 0.67f, GameData::KEY_WATER_ERROR},
                                         KindCase{"AlmostOne", 0.9999f, GameData::KEY_WATER_ERROR}),
                         [](const testing::TestParamInfo<KindCase>& each) { return std::string(each.param.name); });

TEST(FaultKinds, OfManyDrawsAreMachine35Chimney32AndWater33Percent) {
  platform::TestApp app;
  app.random.seed(5);
  FaultEngine faults;
  std::array<int, 3> outbreaks{};
  constexpr int kDraws = 20000;
  for (int draw = 0; draw < kDraws; ++draw) {
    faults.issue_start();
    const char* on = flagOn(app.store);
    ASSERT_NE(on, nullptr);
    for (std::size_t kind = 0; kind < kFlags.size(); ++kind) {
      // Comparing addresses is enough, because flagOn returns an entry of kFlags itself.
      if (on != kFlags[kind]) continue;
      ++outbreaks[kind];
      // Turns the fault off before the next round. A flag left on would join a later one of
      // another kind, and flagOn would return null.
      faults.saveError(kFlags[kind], "", "", false);
    }
  }
  // One standard deviation of a share over 20000 draws is about 0.34 percentage points.
  EXPECT_NEAR(outbreaks[0] * 100.0 / kDraws, 35.0, 1.5);
  EXPECT_NEAR(outbreaks[1] * 100.0 / kDraws, 32.0, 1.5);
  EXPECT_NEAR(outbreaks[2] * 100.0 / kDraws, 33.0, 1.5);
}

}  // namespace
