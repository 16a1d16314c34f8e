#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Animation.h"
#include "platform/core/Sprite.h"
#include "tests/platform/SceneFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace platform;  // the action shorthands read best unqualified

constexpr float kFrame = 1.0f / 60;

// The path a new ball takes out of the machine: 0.8 s + 1.0 s + 0.5 s.
std::unique_ptr<Action> machinePath() {
  return sequence(moveBy(0.8f, {0, -10}), moveBy(1.0f, {73, 0}), moveBy(0.5f, {0, -60}));
}
constexpr Vec2 kStart{100, 200};
constexpr Vec2 kPathEnd{173, 130};

class ActionTest : public SceneFixture {
 protected:
  Node* node = addBox(kStart, {10, 10});

  void steps(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) app.step(dt);
  }
};

TEST_F(ActionTest, SequenceEndsExactlyAtTheSumOfItsMovesAndNotBefore) {
  node->runAction(machinePath());

  steps(48);  // 0.8 s: the first move is over
  EXPECT_EQ(node->position(), (Vec2{100, 190}));
  steps(137 - 48);  // one frame short of 2.3 s
  EXPECT_NE(node->position(), kPathEnd);
  EXPECT_EQ(node->runningActionCount(), 1u);

  steps(1);
  EXPECT_EQ(node->position(), kPathEnd);
  EXPECT_EQ(node->runningActionCount(), 0u);
  steps(30);
  EXPECT_EQ(node->position(), kPathEnd);
}

// However the 2.3 s are cut into frames, the path ends at the same point.
class FrameLengthTest : public ActionTest, public testing::WithParamInterface<float> {};

TEST_P(FrameLengthTest, PathEndsAtTheSumAfterItsDuration) {
  const float dt = GetParam();
  node->runAction(machinePath());
  steps(static_cast<int>(2.3f / dt + 0.5f), dt);
  EXPECT_EQ(node->position(), kPathEnd);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameLengthTest, testing::Values(1.0f / 60, 1.0f / 30, 1.0f / 50, 0.1f, 2.3f),
                         [](const testing::TestParamInfo<float>& testCase) {
                           return test_support::caseName("Frames " + test_support::seconds(testCase.param));
                         });

TEST_F(ActionTest, TimeLeftOverAtABoundaryGoesToTheNextActionInTheSameFrame) {
  node->runAction(machinePath());

  app.step(1.0f);  // 0.8 s of the first move, 0.2 s of the second
  EXPECT_FLOAT_EQ(node->position().x, 100 + 73 * 0.2f);
  EXPECT_FLOAT_EQ(node->position().y, 190);
  app.step(1.0f);  // the second ends at 1.8 s, then 0.2 s of the third
  EXPECT_FLOAT_EQ(node->position().x, 173);
  EXPECT_FLOAT_EQ(node->position().y, 190 - 60 * 0.4f);
  app.step(1.0f);
  EXPECT_EQ(node->position(), kPathEnd);
}

TEST_F(ActionTest, RepeatingFrameAnimationCyclesItsFramesInOrder) {
  auto animation = std::make_shared<Animation>();
  animation->delayPerFrame = 0.3f;
  for (const char* name : {"f0", "f1", "f2"}) {
    animation->frames.push_back(SpriteFrame::wholeTexture(std::make_shared<Texture>(name, 8, 8)));
  }
  auto* sprite = scene->addChild(Sprite::create());
  sprite->runAction(repeatForever(animate(animation)));

  // Sample in the middle of each 0.3 s picture, over more than two rounds.
  steps(9);
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    shown.push_back(sprite->frameName());
    steps(18);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1", "f2", "f0", "f1"}));

  // A long frame crosses the end of a round and starts the next one.
  app.step(0.3f * 2);
  EXPECT_EQ(sprite->frameName(), "f1");
}

TEST_F(ActionTest, FadeOutEndsFullyTransparent) {
  node->setOpacity(200);
  node->runAction(fadeOut(0.5f));
  steps(15);
  EXPECT_NEAR(node->opacity(), 100, 1);
  steps(15);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, RemoveSelfDetachesTheNodeAndDestroysItAtTheEndOfTheFrame) {
  bool destroyed = false;
  Node* probe = scene->addChild(std::make_unique<Probe>(destroyed));
  bool aliveAndDetached = false;
  probe->runAction(sequence(moveBy(0.1f, {5, 0}), removeSelf(), callFunc([&] {
                              // Code that still runs on the node after it left the tree.
                              aliveAndDetached = !destroyed && probe->parent() == nullptr && !probe->isRunning();
                            })));

  steps(6);
  EXPECT_TRUE(aliveAndDetached);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene->childCount(), 1u);  // only the fixture's node is left
  steps(2);
}

TEST_F(ActionTest, StopAllActionsFromACalledFunctionStopsEveryActionOfTheNode) {
  node->runAction(repeatForever(sequence(delayTime(0.2f), callFunc([this] { node->stopAllActions(); }),
                                         moveBy(1.0f, {50, 0}))));
  node->runAction(moveBy(2.0f, {0, 40}));

  steps(30);
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_EQ(node->position().x, kStart.x);
  EXPECT_LT(node->position().y, kStart.y + 10);  // the second move stopped after about 0.2 s
}

TEST_F(ActionTest, CalledFunctionCanStartTheNodesNextStep) {
  // A wandering step that starts the next one when it ends, as balls do.
  std::function<void()> wander = [&] { node->runAction(sequence(moveBy(0.5f, {10, 0}), callFunc(wander))); };
  wander();
  steps(120);
  EXPECT_FLOAT_EQ(node->position().x, kStart.x + 40);
  EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionTest, MovesOfOneFrameAddUp) {
  // A finger dragging a panel may start two instant moves before the next frame.
  node->runAction(moveBy(0, {-30, 0}));
  node->runAction(moveBy(0, {-12, 0}));
  app.step();
  EXPECT_EQ(node->position(), (Vec2{58, 200}));
}

TEST_F(ActionTest, SpawnEndsWithItsLongestAction) {
  bool ended = false;
  node->runAction(sequence(spawn(moveBy(1.0f, {10, 0}), moveBy(2.0f, {0, 20})), callFunc([&] { ended = true; }),
                           moveBy(1.0f, {0, -20})));

  app.step(1.5f);
  EXPECT_FLOAT_EQ(node->position().x, kStart.x + 10);
  EXPECT_FLOAT_EQ(node->position().y, kStart.y + 15);
  EXPECT_FALSE(ended);
  app.step(1.0f);  // spawn ends at 2.0 s; 0.5 s of the last move
  EXPECT_TRUE(ended);
  EXPECT_FLOAT_EQ(node->position().x, kStart.x + 10);
  EXPECT_FLOAT_EQ(node->position().y, kStart.y + 10);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  int calls = 0;
  node->runAction(repeat(sequence(moveBy(0.25f, {10, 0}), callFunc([&] { ++calls; })), 3));

  app.step(0.5f);
  EXPECT_EQ(calls, 2);
  app.step(10.0f);  // one long frame finishes the last round and no more
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(node->position().x, kStart.x + 30);
  EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(ActionTest, ZeroDurationMoveHappensOnTheNextFrame) {
  node->runAction(moveBy(0, {-30, 0}));
  EXPECT_EQ(node->position(), kStart);
  app.step();
  EXPECT_EQ(node->position(), (Vec2{70, 200}));
}

TEST_F(ActionTest, ANodeHeldOnlyByAFinishedActionGoesWithItAndEndsItsOwnActions) {
  bool destroyed = false;
  auto held = std::make_shared<std::unique_ptr<Node>>(std::make_unique<Probe>(destroyed));
  // Enough actions that the list of ended ones grows while it is being cleared.
  for (int i = 0; i < 40; ++i) (*held)->runAction(moveBy(1.0f + static_cast<float>(i), {1, 0}));
  node->runAction(sequence(delayTime(0.1f), callFunc([held] {})));
  // Actions that end in the same frame, after the one that holds the node.
  for (int i = 0; i < 3; ++i) node->runAction(delayTime(0.1f));
  held.reset();
  ASSERT_EQ(app.stage().actions().count(), 44u);

  steps(7);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(app.stage().actions().count(), 0u);
  node->runAction(moveBy(0.5f, {10, 0}));
  steps(30);
  EXPECT_FLOAT_EQ(node->position().x, kStart.x + 10) << "the slots freed meanwhile serve new actions";
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsOffTheStage) {
  auto loose = Node::create();
  loose->runAction(moveTo(1.0f, {50, 0}));
  steps(120);
  EXPECT_EQ(loose->position(), (Vec2{0, 0}));

  Node* added = scene->addChild(std::move(loose));
  app.step(0.5f);
  EXPECT_EQ(added->position(), (Vec2{25, 0}));
}

}  // namespace

namespace {

using platform::Action;

TEST_F(ActionTest, AnActionRunsToItsEndOrIsStoppedForGoodAndAStartRevivesNeither) {
  auto move = platform::moveBy(0.5f, {10, 0});
  EXPECT_EQ(move->state(), Action::State::Idle);
  move->start(*node, 0);
  EXPECT_EQ(move->state(), Action::State::Running);
  move->advance(0.6);
  EXPECT_EQ(move->state(), Action::State::Done);
  EXPECT_TRUE(move->isDone());
  move->start(*node, 0.6);
  EXPECT_EQ(move->state(), Action::State::Running) << "a finished action may run again";

  int calls = 0;
  auto call = platform::callFunc([&calls] { ++calls; });
  call->start(*node, 0);
  call->stop();
  call->start(*node, 0);
  call->advance(kFrame);
  EXPECT_EQ(call->state(), Action::State::Stopped);
  EXPECT_FALSE(call->isDone());
  EXPECT_EQ(calls, 0) << "a stopped action never completes";
}

}  // namespace
