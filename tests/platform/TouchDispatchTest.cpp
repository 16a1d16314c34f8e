/*
 * Sends single touches through the app and checks which listeners hear them and in what order.
 * Boxes are laid over the same spot, and each listener appends to one shared log, so the order of
 * the log is the order of the calls. A test builds its boxes first, then sends the touch and
 * compares the whole log, so one call too many fails it as surely as one missing. The
 * parameterised cases vary only the z orders.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Touch.h"
#include "platform/core/TouchDispatcher.h"
#include "tests/platform/SceneFixture.h"

namespace {

using platform::Node;
using platform::Touch;
using platform::TouchEvent;
using platform::TouchListener;
using platform::Vec2;

enum class Claims { Yes, No };
enum class Swallows { Yes, No };

// Listeners on boxes that note every call in one shared log, as "<box> <stage>".
class TouchDispatchTest : public SceneFixture {
 protected:
  // Returns the box it was given, so a test can go on to hide it or change its z order.
  Node* listen(Node* box, const std::string& name, Claims claims, Swallows swallows) {
    auto listener = std::make_unique<TouchListener>();
    listener->setSwallowTouches(swallows == Swallows::Yes);
    // The name and claim are captured by value because the listener outlives this call; the log is
    // reached through the fixture.
    listener->onTouchBegan = [=, this](Touch& touch, TouchEvent& event) {
      // Logged before the claim is decided, so a listener that declines still shows that it was
      // asked.
      log.push_back(name + " began");
      // A claim needs the touch inside the box as well: a Yes listener asked about {10, 10}
      // answers false.
      return claims == Claims::Yes && event.currentTarget->worldBoundingBox().containsPoint(touch.location());
    };
    listener->onTouchMoved = [=, this](Touch&, TouchEvent&) { log.push_back(name + " moved"); };
    listener->onTouchEnded = [=, this](Touch&, TouchEvent&) { log.push_back(name + " ended"); };
    listener->onTouchCancelled = [=, this](Touch&, TouchEvent&) { log.push_back(name + " cancelled"); };
    box->addTouchListener(std::move(listener));
    return box;
  }
  // A box covering the middle of the screen, with a listener.
  Node* listeningBox(const std::string& name, Claims claims, Swallows swallows, Node* parent = nullptr,
                     int zOrder = 0) {
    return listen(addBox({100, 100}, {100, 100}, parent, zOrder), name, claims, swallows);
  }
  void press() {
    app.touchBegin({150, 150});
    app.touchMove({152, 150});
    app.touchEnd({152, 150});
  }

  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TouchDispatchTest, SwallowingClaimerInFrontHidesTheTouchFromThoseBehind) {
  listeningBox("back", Claims::Yes, Swallows::Yes);
  // Added later at the same z order, so it lies over "back" and is asked first.
  listeningBox("front", Claims::Yes, Swallows::Yes);
  press();
  EXPECT_EQ(log, (Log{"front began", "front moved", "front ended"}));
}

TEST_F(TouchDispatchTest, NonSwallowingClaimerLetsTheNextClaimToo) {
  listeningBox("back", Claims::Yes, Swallows::Yes);
  listeningBox("front", Claims::Yes, Swallows::No);
  press();
  // Each stage goes through the claimers from front to back before the next stage starts.
  EXPECT_EQ(log, (Log{"front began", "back began", "front moved", "back moved", "front ended", "back ended"}));
}

TEST_F(TouchDispatchTest, MovesAndEndsGoOnlyToClaimers) {
  listeningBox("back", Claims::Yes, Swallows::Yes);
  listeningBox("front", Claims::No, Swallows::Yes);  // declining never swallows
  press();
  EXPECT_EQ(log, (Log{"front began", "back began", "back moved", "back ended"}));
}

TEST_F(TouchDispatchTest, TouchNobodyClaimsIsDropped) {
  listeningBox("box", Claims::Yes, Swallows::Yes);
  // The listener is asked but declines, as the point is outside its box. Moving into the box
  // afterwards does not ask it again: a touch can only be claimed when it begins.
  app.touchBegin({10, 10});
  app.touchMove({150, 150});
  app.touchEnd({150, 150});
  EXPECT_EQ(log, (Log{"box began"}));
  EXPECT_FALSE(app.stage().touches().hasActiveTouch());
}

TEST_F(TouchDispatchTest, HiddenNodesAndNodesOffTheRunningSceneAreNotAsked) {
  listeningBox("hidden", Claims::Yes, Swallows::Yes)->setVisible(false);
  Node* hiddenParent = addBox({0, 0}, {320, 480});
  // This box is itself visible; only its parent's flag keeps it from being asked.
  listeningBox("hidden parent", Claims::Yes, Swallows::Yes, hiddenParent);
  hiddenParent->setVisible(false);
  // The local variable owns this node, which never joins the scene but has to live as long as the
  // box under it is used.
  auto loose = Node::create();
  listeningBox("off stage", Claims::Yes, Swallows::Yes, loose.get());
  // It lies in front and does not swallow, so a hidden box that was wrongly asked would still
  // reach the log. A swallowing one would mask that.
  listeningBox("shown", Claims::Yes, Swallows::No);

  press();
  EXPECT_EQ(log, (Log{"shown began", "shown moved", "shown ended"}));
}

TEST_F(TouchDispatchTest, NodesOfAReplacedSceneAreNotAsked) {
  listeningBox("old scene", Claims::Yes, Swallows::Yes);
  app.stage().replaceScene(platform::Scene::create());
  // A frame runs between the replacement and the press, so the touch meets the new scene, which
  // has no listeners.
  app.step();
  press();
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatchTest, ClaimerRemovedDuringTheTouchHearsNoMore) {
  Node* box = listeningBox("box", Claims::Yes, Swallows::Yes);
  app.touchBegin({150, 150});
  // The box has claimed the touch by now, so the dispatcher must forget it here; otherwise the
  // later move would call into a destroyed node.
  box->removeFromParent();
  app.step();  // the box is destroyed at the end of the frame
  app.touchMove({152, 150});
  app.touchEnd({152, 150});
  EXPECT_EQ(log, (Log{"box began"}));
}

// Touch priority follows the drawing order: the node drawn last is asked first.
struct PriorityCase {
  const char* name;
  std::vector<int> zOrders;  // of boxes "0", "1", ... added in this order
  Log asked;                 // began calls, front first
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const PriorityCase& each, std::ostream* out) { *out << each.name; }

class TouchPriority : public TouchDispatchTest, public testing::WithParamInterface<PriorityCase> {};

TEST_P(TouchPriority, FrontNodeIsAskedFirst) {
  const auto& zOrders = GetParam().zOrders;
  for (std::size_t i = 0; i < zOrders.size(); ++i) {
    // All of them decline, so the question travels through every box; a claim would swallow the
    // touch at the first one.
    listeningBox(std::to_string(i), Claims::No, Swallows::Yes, nullptr, zOrders[i]);
  }
  app.touchBegin({150, 150});
  EXPECT_EQ(log, GetParam().asked);
}

// With z orders {2, 0, 1}, box 0 is in front, then box 2 with 1, then box 1 with 0. With equal z
// orders the order of adding decides, the last one first.
INSTANTIATE_TEST_SUITE_P(Orders, TouchPriority,
                         testing::Values(PriorityCase{"LaterOnTop", {0, 0, 0}, {"2 began", "1 began", "0 began"}},
                                         PriorityCase{"HigherZOnTop", {2, 0, 1}, {"0 began", "2 began", "1 began"}},
                                         PriorityCase{"NegativeZBehind", {-1, 0}, {"1 began", "0 began"}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TouchDispatchTest, ChildrenAreAskedBeforeTheirParentUnlessTheyAreBehindIt) {
  Node* parent = listeningBox("parent", Claims::No, Swallows::Yes);
  listeningBox("child", Claims::No, Swallows::Yes, parent);
  // A z order of -1 puts this child behind its own parent, so it is asked after the parent. The
  // sibling, added after the parent at the same z order, comes before that whole family.
  listeningBox("behind", Claims::No, Swallows::Yes, parent, -1);
  listeningBox("sibling", Claims::No, Swallows::Yes);
  app.touchBegin({150, 150});
  EXPECT_EQ(log, (Log{"sibling began", "child began", "parent began", "behind began"}));
}

TEST_F(TouchDispatchTest, ChangingZOrderChangesWhoIsAskedFirst) {
  Node* first = listeningBox("first", Claims::No, Swallows::Yes);
  listeningBox("second", Claims::No, Swallows::Yes);
  // Without this, "second" would be asked first, as the one added last.
  first->setLocalZOrder(1);
  app.touchBegin({150, 150});
  EXPECT_EQ(log, (Log{"first began", "second began"}));
}

TEST_F(TouchDispatchTest, TouchReportsPreviousLocationAndDelta) {
  Vec2 previous;
  Vec2 delta;
  auto listener = std::make_unique<TouchListener>();
  listener->onTouchBegan = [](Touch&, TouchEvent&) { return true; };
  listener->onTouchMoved = [&](Touch& touch, TouchEvent&) {
    previous = touch.previousLocation();
    delta = touch.delta();
  };
  scene->addTouchListener(std::move(listener));

  app.touchBegin({10, 20});
  app.touchMove({15, 18});
  app.touchMove({40, 30});
  // The second move overwrites what the first one stored: it goes from {15, 18} to {40, 30}, which
  // is a delta of {25, 12}, and not measured from the start of the touch.
  EXPECT_EQ(previous, (Vec2{15, 18}));
  EXPECT_EQ(delta, (Vec2{25, 12}));
}

}  // namespace
