/*
 * Plays the whole game through its main scene and checks how the screens work together: their
 * order, the tabs, the tutorial's locks, the fault indicator and which screen a touch reaches.
 * Each test writes the entries it needs to the store, then calls launch, and only after that may
 * it use world or look up nodes of the main scene. What follows is driven by taps, by direct calls
 * on a layer or by further writes to the store.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/HelloWorld.h"
#include "app/TabBarLayer.h"
#include "gifts/GiftLayer.h"
#include "levels/LevelLayer.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/MenuItem.h"
#include "production/BallLayer.h"
#include "production/GameLayer.h"
#include "shop/ShopLayer.h"
#include "social/InfoLayer.h"
#include "state/GameData.h"
#include "tests/support/TestSupport.h"

namespace {

// The whole game on a 720 x 1280 frame, with the store prepared by the test before launch.
class MainScene : public ::testing::Test {
 protected:
  MainScene() : app({720, 1280}) {}

  // The step given here replaces any tutorial step a test stored earlier; 15 means the tutorial is
  // over. The run of 0.6 s must come before the lookup, since "gameLayer" does not exist until the
  // half-second splash has gone.
  void launch(int step = 15) {
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, step);
    ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
    app.run(0.6f);
    world = dynamic_cast<HelloWorld*>(app.find("gameLayer")->parent());
    ASSERT_NE(world, nullptr);
  }
  // Returns void because GoogleTest's ASSERT macros can only be used in such functions.
  void tapOn(platform::Node* node) {
    ASSERT_NE(node, nullptr);
    app.tap(test_support::centreOf(node));
  }
  void pressTab(const char* picture) { tapOn(app.find(picture)); }
  platform::Node* indicator() { return app.find("faultIndicator"); }

  platform::TestApp app;
  HelloWorld* world = nullptr;
};

TEST_F(MainScene, HoldsTheScreensUnderTheTabBarWithOnlyTheProductionScreenShown) {
  launch();
  std::vector<std::string> names;
  for (platform::Node* child : world->children()) names.push_back(child->name());
  // The comparison covers the order as well as the names, so a screen added to or moved within the
  // main scene needs the same change here. The tab bar comes last to lie over the screens.
  EXPECT_EQ(names, (std::vector<std::string>{"main_background", "gameLayer", "shopLayer", "infoLayer", "giftLayer", "tabBar"}));
  EXPECT_TRUE(world->getBallLayer()->isVisible());
  EXPECT_FALSE(world->getShopLayer()->isVisible());
  EXPECT_FALSE(world->getInfoLayer()->isVisible());
  EXPECT_FALSE(world->getGiftLayer()->isVisible());
  EXPECT_TRUE(world->getTabBar()->isVisible());
}

TEST_F(MainScene, TutorialPagesAndDialogsAreDrawnOverTheDrawersFurniture) {
  launch(0);
  std::map<std::string, std::size_t> drawn;
  std::size_t index = 0;
  // The position at which the walk visits a node stands for its place in the drawing order.
  // Unnamed nodes advance the count too, and when a name occurs twice the first place is kept.
  app.stage().runningScene()->walk([&](platform::Node& node) {
    if (!node.name().empty() && !drawn.count(node.name())) drawn[node.name()] = index;
    ++index;
  });
  for (const char* furniture : {"drawerHandle", "drawerBackground", "levelList"}) {
    // Presence is asserted before the places are compared, because operator[] on the map would
    // quietly enter a missing name with place 0. All eight pages must be in the tree already at
    // step 0, whichever of them is showing.
    ASSERT_TRUE(drawn.count(furniture)) << furniture;
    for (const char* above : {"tut_page_1.png", "tut_page_2.png", "tut_page_3.png", "tut_page_4.png", "tut_page_5.png",
                              "tut_page_6.png", "tut_page_7.png", "tut_page_8.png", "tutConfirmButton", "tutHand",
                              "levelUpDialog"}) {
      ASSERT_TRUE(drawn.count(above)) << above;
      EXPECT_GT(drawn[above], drawn[furniture]) << above << " is drawn over " << furniture;
    }
  }
}

TEST_F(MainScene, ARepairToolUsedUpByAFaultIsGoneWhenTheShopIsOpened) {
  app.store.setInteger(GameData::KEY_FIX_CHIM, 1);
  launch();
  auto* count = app.find<platform::Label>("chimCountLabel");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->string(), "x1");
  // A chimney fault breaks out and the held tool prevents it.
  app.find<BallLayer>("ballLayer")->saveError(GameData::KEY_CH_ERROR, GameData::KEY_FIX_CHIM, "broken_mach_2.wav", true);
  // The store drops from 1 to 0 at once, and no frame runs before the label is checked, so the
  // label still has the old count. Pressing the tab is what refreshes it.
  ASSERT_EQ(app.store.getInteger(GameData::KEY_FIX_CHIM), 0);
  EXPECT_EQ(count->string(), "x1") << "the hidden shop waits for its tab";
  pressTab("btn_tool_nor.png");
  EXPECT_TRUE(world->getShopLayer()->isVisible());
  EXPECT_EQ(count->string(), "x0");
}

TEST_F(MainScene, TheInfoTabShowsTheFiguresAndTheHomeTabBringsTheFactoryBack) {
  app.store.setString(GameData::KEY_CLICK_BALL, "123456");
  launch();
  pressTab("btn_info_nor.png");
  EXPECT_FALSE(world->getBallLayer()->isVisible());
  EXPECT_TRUE(world->getInfoLayer()->isVisible());
  // The entry counts hundredths of a ball: 123456 / 100 = 1234, with the remaining 56 cut off and
  // no separator shown.
  EXPECT_EQ(world->getInfoLayer()->valueLabel(3)->string(), "1234");
  pressTab("btn_home_nor.png");
  EXPECT_TRUE(world->getBallLayer()->isVisible());
  EXPECT_FALSE(world->getInfoLayer()->isVisible());
}

TEST_F(MainScene, TheFaultIndicatorIsReachedThroughTheProductionScreenAndTheMainScene) {
  launch();
  EXPECT_FALSE(indicator()->isVisible()) << "no fault at start";
  // The indicator is switched on through the production screen and off through the main scene,
  // which shows that both calls end at the same node.
  world->getBallLayer()->showError(true);
  EXPECT_TRUE(indicator()->isVisible());
  world->showError(false);
  EXPECT_FALSE(indicator()->isVisible());
}

TEST_F(MainScene, AFaultSavedBeforeTheStartShowsTheIndicatorOnTheFirstFrame) {
  app.store.setBool(GameData::KEY_CH_ERROR, true);
  launch();
  EXPECT_TRUE(indicator()->isVisibleOnScreen());
}

TEST_F(MainScene, TheTutorialUnlocksTheInfoTabThroughTheProductionScreen) {
  launch(10);
  auto* info = app.find<platform::MenuItem>("btn_info_nor.png");
  EXPECT_FALSE(info->isEnabled());
  // The info tab opens at step 11, one past the step launched with. Writing the step does not
  // touch the tab by itself here; the call on the production screen passes it on.
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 11);
  world->getBallLayer()->updateTab();
  EXPECT_TRUE(info->isEnabled());
}

TEST_F(MainScene, TouchesOnAHiddenScreenReachNothing) {
  launch();
  BallLayer* factory = app.find<BallLayer>("ballLayer");
  LevelLayer* drawer = app.find<LevelLayer>("levelLayer");
  platform::Node* link = app.find("infoLink");
  // The hidden statistics screen's link lies over the pool: the pool takes the tap.
  tapOn(link);
  EXPECT_TRUE(app.urlOpener.opened.empty());
  // One tap's ball is stored as 100 hundredths. The same value is expected again after the tap on
  // the hidden pool, where a counted tap would have raised it.
  EXPECT_EQ(app.store.getString(GameData::KEY_CLICK_BALL, "0"), "100");

  pressTab("btn_info_nor.png");
  // The pool's left end, clear of the link.
  app.tap(factory->pool()->position() + platform::Vec2{-95, 0});
  EXPECT_EQ(app.store.getString(GameData::KEY_CLICK_BALL, "0"), "100") << "the pool is hidden";
  tapOn(app.find("drawerHandle"));
  // The half second gives a drawer that did react time to slide away from its closed place at x =
  // 0.
  app.run(0.5f);
  EXPECT_EQ(drawer->position().x, 0) << "the drawer stays closed";
  // This is the node tapped at the start, now with its screen shown, so exactly one address has
  // been opened over the whole test.
  tapOn(link);
  EXPECT_EQ(app.urlOpener.opened.size(), 1u) << "the shown screen's link works";
}

}  // namespace
