/*
 * Checks repeating timers that are held by the stage's scheduler under a key instead of by a node.
 * Time passes only through stepped frames, so ten seconds of play are 600 steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "tests/platform/SceneFixture.h"

namespace {

class SchedulerTimerTest : public SceneFixture {
 protected:
  platform::Scheduler& scheduler() { return app.stage().scheduler(); }
  // Steps frames of 1/60 s for seconds of frame time.
  void play(double seconds) {
    // Adding 0.5 rounds to the nearest frame, as a product just below a whole number would
    // otherwise lose one: 9.9 s gives 594 frames and 0.1 s gives 6.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) app.step(1.0f / 60);
  }
};

TEST_F(SchedulerTimerTest, FiresEveryIntervalOfFrameTimeAcrossSceneChanges) {
  int calls = 0;
  scheduler().scheduleTimer([&] { ++calls; }, 10, "backup");
  play(9.9);
  EXPECT_EQ(calls, 0);
  play(0.1);
  EXPECT_EQ(calls, 1) << "on the frame that reaches ten seconds";
  app.stage().replaceScene(platform::Scene::create());
  play(20);
  EXPECT_EQ(calls, 3) << "a timer belongs to no scene and does not drift";
}

TEST_F(SchedulerTimerTest, PausesWhileTheStageStopsAndALongFrameCallsOnce) {
  int calls = 0;
  scheduler().scheduleTimer([&] { ++calls; }, 10, "backup");
  app.stage().stopAnimation();
  for (int i = 0; i < 2000; ++i) app.step(1.0f / 60);
  EXPECT_EQ(calls, 0) << "time in the background is no play";
  app.stage().startAnimation();
  app.step(35);
  EXPECT_EQ(calls, 1);
  // The 35 s frame passed three intervals but made one call, and its spare 5 s are not carried
  // over, or a call would come here.
  play(9.9);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTimerTest, UnscheduledOrReplacedTimersStop) {
  std::vector<std::string> calls;
  scheduler().scheduleTimer([&] { calls.push_back("first"); }, 1, "backup");
  scheduler().scheduleTimer([&] { calls.push_back("second"); }, 1, "backup");
  scheduler().scheduleTimer([&] {
    calls.push_back("once");
    scheduler().unscheduleTimer("once");
    scheduler().scheduleTimer([&] { calls.push_back("later"); }, 1, "later");
  }, 1, "once");
  // At 1 s "once" swaps itself for "later", whose own full interval ends at 2 s.
  play(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "once", "second", "later"}));
}

}  // namespace
