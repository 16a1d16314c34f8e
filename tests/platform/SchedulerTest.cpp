/*
 * Checks a node's delayed calls and per-frame updates by stepping frames by hand, so nothing here
 * waits for real time. The callbacks write into local vectors, flags or a shared log, and the
 * tests compare that record after a known number of frames. Where the step is 0.25 s the sums are
 * exact in float, which fixes the very frame in which a call is due. The later tests change the
 * schedule from inside a callback, while the frame is still being worked through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/SceneFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Node;

class SchedulerTest : public SceneFixture {
 protected:
  // Set after the base constructor has made the scene, which addBox needs as the parent. The scene
  // owns the node.
  Node* node = addBox({0, 0}, {10, 10});

  void steps(int count, float dt) {
    for (int i = 0; i < count; ++i) app.step(dt);
  }
};

struct OnceCase {
  float delay;
  float dt;
  int framesBeforeCall;  // the call comes in the frame after these
  float elapsed;         // what the call is told
};
void PrintTo(const OnceCase& each, std::ostream* out) { *out << "delay " << each.delay << " s in frames of " << each.dt << " s"; }

class ScheduleOnceTiming : public SchedulerTest, public testing::WithParamInterface<OnceCase> {};

TEST_P(ScheduleOnceTiming, FiresOnceInTheFrameThatReachesItsDelay) {
  const OnceCase& c = GetParam();
  std::vector<float> calls;
  node->scheduleOnce([&](float elapsed) { calls.push_back(elapsed); }, c.delay, "once");

  steps(c.framesBeforeCall, c.dt);
  EXPECT_TRUE(calls.empty());
  app.step(c.dt);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NEAR(calls[0], c.elapsed, 1e-5);
  // Even at 1/60 s, 200 more frames are over 3 s, longer than the longest delay in the table, so a
  // call that repeated would be counted.
  steps(200, c.dt);
  EXPECT_EQ(calls.size(), 1u);
}

// With a delay of 0.6 s and frames of 0.25 s, two frames reach 0.5 s and the third 0.75 s, which
// the call is told. A delay of 0 still waits for the next frame. Steps of 1/50 and 1/60 s are not
// exact in float, so those rows also require that rounding does not move the call by a frame.
INSTANTIATE_TEST_SUITE_P(Delays, ScheduleOnceTiming,
                         testing::Values(OnceCase{1.0f, 0.25f, 3, 1.0f},     // lands on a frame
                                         OnceCase{0.6f, 0.25f, 2, 0.75f},    // between frames: told the real time
                                         OnceCase{0.3f, 1.0f / 50, 14, 0.3f},  // 15 float frames of 0.02 s
                                         OnceCase{1.0f, 1.0f / 60, 59, 1.0f},
                                         OnceCase{0, 1.0f / 60, 0, 1.0f / 60}),
                         [](const testing::TestParamInfo<OnceCase>& testCase) {
                           return test_support::caseName("Delay " + test_support::seconds(testCase.param.delay) +
                                                         " Frames " + test_support::seconds(testCase.param.dt));
                         });

TEST_F(SchedulerTest, SameKeyReplacesTheEarlierCall) {
  std::vector<std::string> calls;
  node->scheduleOnce([&](float) { calls.push_back("first"); }, 1.0f, "show");
  node->scheduleOnce([&](float) { calls.push_back("other key"); }, 1.0f, "hide");
  node->scheduleOnce([&](float) { calls.push_back("second"); }, 2.0f, "show");

  // 12 frames are 3 s, past both delays: "hide" comes at 1 s and the replaced "show" at 2 s, which
  // gives the order expected.
  steps(12, 0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"other key", "second"}));
}

TEST_F(SchedulerTest, UnscheduledCallNeverFires) {
  bool fired = false;
  node->scheduleOnce([&](float) { fired = true; }, 0.5f, "later");
  node->unschedule("later");
  steps(4, 0.25f);
  EXPECT_FALSE(fired);
}

TEST_F(SchedulerTest, DelayCountsOnlyWhileTheNodeIsOnTheStage) {
  auto loose = Node::create();
  bool fired = false;
  loose->scheduleOnce([&](float) { fired = true; }, 1.0f, "wait");
  steps(8, 0.25f);
  EXPECT_FALSE(fired);

  Node* added = scene->addChild(std::move(loose));
  // Three frames make 0.75 s and the fourth reaches 1 s. Had the 2 s spent off the stage counted,
  // the call would have come in the first of them.
  steps(3, 0.25f);
  EXPECT_FALSE(fired);
  app.step(0.25f);
  EXPECT_TRUE(fired);

  bool firedAfterLeaving = false;
  added->scheduleOnce([&](float) { firedAfterLeaving = true; }, 0.25f, "gone");
  added->removeFromParent();
  steps(4, 0.25f);
  EXPECT_FALSE(firedAfterLeaving);
}

TEST_F(SchedulerTest, CallbackMaySchedulePlentyMore) {
  // Each call schedules two more, under its own key and a new one, which can
  // grow the list of calls while it is walked.
  std::vector<int> fired;
  // A named std::function, so that the lambda can call itself. The scheduled calls hold it by
  // reference but copy depth, which is gone by the time they run.
  std::function<void(int)> chain = [&](int depth) {
    fired.push_back(depth);
    if (depth >= 6) return;
    // Takes the key of the call that is running. The new call must wait for a later frame, hence
    // one depth per frame: 1, 2, 3 after three frames.
    node->scheduleOnce([&, depth](float) { chain(depth + 1); }, 0.25f, "chain");
    for (int i = 0; i < 20; ++i) node->scheduleOnce([](float) {}, 0.25f, "extra" + std::to_string(depth * 100 + i));
  };
  node->scheduleOnce([&](float) { chain(1); }, 0.25f, "chain");

  steps(3, 0.25f);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
  steps(10, 0.25f);
  EXPECT_EQ(fired.size(), 6u);
}

// A node that writes its name into a log when it is updated.
class Updater : public Node {
 public:
  Updater(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void update(float dt) override {
    log_.push_back(name_);
    lastDt = dt;
    // Comes last because the callback may remove this node; no member is touched after it.
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;
  float lastDt = 0;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class UpdateOrderTest : public SchedulerTest {
 protected:
  Updater* add(const std::string& name) { return scene->addChild(std::make_unique<Updater>(name, log)); }
  // Destroyed before the base fixture's scene, so an Updater may write to it in update() but not
  // in its destructor.
  std::vector<std::string> log;
};

TEST_F(UpdateOrderTest, UpdatesRunOncePerFrameInTheOrderTheyWereScheduled) {
  Updater* b = add("b");
  Updater* a = add("a");
  Updater* c = add("c");
  b->scheduleUpdate();
  a->scheduleUpdate();
  c->scheduleUpdate();
  a->scheduleUpdate();  // asking again changes nothing

  app.step(0.25f);
  app.step(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c", "b", "a", "c"}));
  EXPECT_EQ(a->lastDt, 0.25f);
}

TEST_F(UpdateOrderTest, UnschedulingDuringAnUpdateTakesEffectAtOnce) {
  Updater* a = add("a");
  Updater* b = add("b");
  Updater* c = add("c");
  // a runs first and takes c off before c has had its turn in that same frame, so c never reaches
  // the log.
  a->onUpdate = [&] {
    c->unscheduleUpdate();
    a->unscheduleUpdate();
  };
  // Clearing onUpdate keeps b from adding another d in the second frame. It stands last because it
  // drops the lambda together with its captures.
  b->onUpdate = [&] { add("d")->scheduleUpdate(); b->onUpdate = nullptr; };
  a->scheduleUpdate();
  b->scheduleUpdate();
  c->scheduleUpdate();

  app.step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));  // d starts on the next frame
  app.step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b", "d"}));
}

TEST_F(UpdateOrderTest, RemovedNodeIsNoLongerUpdated) {
  Updater* a = add("a");
  a->scheduleUpdate();
  a->onUpdate = [&] { a->removeFromParent(); };
  app.step();
  app.step();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

}  // namespace
