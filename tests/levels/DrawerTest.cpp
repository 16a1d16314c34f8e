/*
 * Checks how the drawer follows touches on its handle and where it comes to rest. Its horizontal
 * position tells its state: 0 is closed and openX, a negative number, is open. Tests feed touches
 * in through the app, run it for 0.4 seconds so the slide can finish, then compare the position.
 * Several set the position directly between cases, which skips the slide and gives every case the
 * same start.
 */
#include "tests/levels/DrawerFixture.h"

#include <vector>

#include "platform/core/View.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuItem.h"

namespace {

using platform::Vec2;

class Drawer : public DrawerFixture {
 protected:
  float x() { return drawer->position().x; }
  float listWidth() { return app.find("levelList")->contentSize().width; }
  platform::Rect handleBox() { return handle()->worldBoundingBox(); }
  // Whether the top row's level-up button lies wholly on screen, where the player can reach it.
  bool topRowReachable() {
    // Both boxes are in world coordinates, so the drawer's own shift is already part of the
    // comparison.
    const platform::Rect button = app.find("row_0_button")->worldBoundingBox();
    const platform::Rect shown = app.stage().visibleRect();
    return button.minX() >= shown.minX() && button.maxX() <= shown.maxX();
  }
  // A touch at from, moved by the given horizontal steps, then lifted.
  void swipe(Vec2 from, const std::vector<float>& moves) {
    app.touchBegin(from);
    Vec2 at = from;
    for (float dx : moves) {
      at.x += dx;
      app.touchMove(at);
      // One step after every move lets the app run a frame between them, as in a real drag.
      app.step();
    }
    app.touchEnd(at);
    app.run(0.4f);
  }
  static std::vector<float> steps(int count, float dx) { return std::vector<float>(static_cast<std::size_t>(count), dx); }
};

TEST_F(Drawer, OnlyTouchesStartingOnTheHandleAreaMoveIt) {
  build();
  const platform::Rect box = handleBox();
  struct Start {
    const char* where;
    Vec2 at;
    bool opens;
  };
  // The touch area reaches past the handle on the left and at the bottom, by at least 4 points and
  // on the left by less than 6. It has no such margin of 4 on the right or at the top.
  const std::vector<Start> starts{
      {"4 left of the left edge", {box.minX() - 4, box.midY()}, true},
      {"4 below the bottom edge", {box.midX(), box.minY() - 4}, true},
      {"6 left of the left edge", {box.minX() - 6, box.midY()}, false},
      {"4 right of the right edge", {box.maxX() + 4, box.midY()}, false},
      {"4 above the top edge", {box.midX(), box.maxY() + 4}, false},
  };
  for (const Start& start : starts) {
    app.tap(start.at);
    app.run(0.4f);
    EXPECT_FLOAT_EQ(x(), start.opens ? drawer->openX() : 0) << start.where;
    // Closing the drawer by hand puts the handle back where box was measured; left open, it would
    // have moved away from the remaining starting points.
    drawer->setPosition(0, 0);
  }
  app.drag({box.minX() - 40, box.midY()}, {box.midX(), box.midY()});
  app.run(0.4f);
  EXPECT_FLOAT_EQ(x(), 0) << "sliding onto the handle later does not count";
}

TEST_F(Drawer, ATapOpensTheClosedDrawerAndClosesTheOpenOne) {
  build();
  EXPECT_FLOAT_EQ(drawer->openX(), -listWidth() - 20);
  app.tap(centreOf(handle()));
  // At 0.15 seconds the slide is still under way, and 0.2 seconds later it has ended.
  app.run(0.15f);
  EXPECT_LT(x(), 0);
  EXPECT_GT(x(), drawer->openX()) << "the drawer slides";
  app.run(0.2f);
  EXPECT_FLOAT_EQ(x(), drawer->openX());
  EXPECT_TRUE(topRowReachable()) << "the open drawer shows its rows";
  EXPECT_NEAR(handleBox().minX(), 0, 0.01) << "the handle now shows at the left edge";

  tapHandle();
  EXPECT_FLOAT_EQ(x(), 0);
  EXPECT_FALSE(topRowReachable()) << "the closed drawer keeps its rows beyond the right edge";
}

TEST_F(Drawer, ADragEndsWhereItsLastReversalOfMoreThan60PointsPointed) {
  build();
  struct Case {
    float back;
    bool open;
  };
  // Each drag goes 150 points left and then back. Coming back 70 counts as a reversal and closes
  // the drawer; exactly 60 does not, so the earlier direction still opens it.
  for (const Case& drag : std::vector<Case>{{70, false}, {60, true}, {30, true}}) {
    drawer->setPosition(0, 0);
    std::vector<float> moves = steps(15, -10);
    for (float back = 0; back < drag.back; back += 10) moves.push_back(10);
    swipe(centreOf(handle()), moves);
    EXPECT_FLOAT_EQ(x(), drag.open ? drawer->openX() : 0) << "back by " << drag.back;
  }
  // From the open drawer, a drag to the left of more than 60 points opens it again.
  drawer->setPosition(drawer->openX(), 0);
  // 100 points to the right would close the drawer, but the 70 back to the left are over the limit
  // and decide the outcome.
  std::vector<float> moves = steps(10, 10);
  for (float dx : steps(7, -10)) moves.push_back(dx);
  swipe(centreOf(handle()), moves);
  EXPECT_FLOAT_EQ(x(), drawer->openX());
}

TEST_F(Drawer, ADragStopsAtTheListWidthAndSettles20Further) {
  build();
  app.touchBegin(centreOf(handle()));
  Vec2 at = centreOf(handle());
  // Twenty moves of 20 ask for 400 points, more than the 320 of the whole screen, so the drawer is
  // sure to meet its limit.
  for (int i = 0; i < 20; ++i) {
    at.x -= 20;
    app.touchMove(at);
    app.step();
  }
  EXPECT_FLOAT_EQ(x(), -listWidth());
  app.touchEnd(at);
  app.run(0.4f);
  EXPECT_FLOAT_EQ(x(), drawer->openX());
}

TEST_F(Drawer, TheSharedDialogSlidesWithTheDrawer) {
  build();
  tapHandle();
  tapRowButton(0);
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->parent(), drawer);
  // The dialog's origin lies one list width into the drawer. As openX is minus that width less 20,
  // it ends up at -20 on screen whatever the width.
  EXPECT_FLOAT_EQ(dialog->convertToWorldSpace({0, 0}).x, listWidth() + drawer->openX());
}

// A screen whose visible area starts above the design area's bottom.
class DrawerOnAWideScreen : public DrawerFixture {
 protected:
  // NoBorder takes the larger scale, 768 / 320 = 2.4, so about 427 of the 480 design points fit in
  // height and the visible area starts near 27.
  DrawerOnAWideScreen() : DrawerFixture({768, 1024}) {
    app.stage().view()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::NoBorder);
  }
};

TEST_F(DrawerOnAWideScreen, TheDrawerSlidesOnlyAcross) {
  build();
  const float origin = app.stage().visibleOrigin().y;
  // With an origin of 0 a drawer that wrongly added it while sliding would still pass.
  ASSERT_GT(origin, 0);
  const float handleY = centreOf(handle()).y;
  EXPECT_FLOAT_EQ(handleY, origin + app.stage().visibleSize().height / 2);
  app.tap(centreOf(handle()));
  app.run(0.4f);
  EXPECT_FLOAT_EQ(drawer->position().y, 0);
  EXPECT_FLOAT_EQ(centreOf(handle()).y, handleY) << "the handle stays where it was put";
}

}  // namespace
