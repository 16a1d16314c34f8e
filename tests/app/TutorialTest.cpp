#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "levels/LevelLayer.h"
#include "platform/bignum/BigNumber.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/MenuItem.h"
#include "production/BallLayer.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"

namespace {

using platform::BigNumber;

// A new player on a 320 x 480 screen, led through the tutorial by touches only.
class Tutorial : public ::testing::Test {
 protected:
  Tutorial() : app({320, 480}) {}

  void launch() {
    ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
    app.run(0.6f);
    factory = app.find<BallLayer>("ballLayer");
    ASSERT_NE(factory, nullptr);
  }
  int step() { return app.store.getInteger(GameData::KEY_TUTORIAL_STEP); }
  bool shown(const std::string& name) {
    platform::Node* node = app.find(name);
    return node && node->isVisibleOnScreen();
  }
  // Taps the middle of a node as the player sees it; the frame after the
  // finger is lifted is left to the test, so transitions of the next frame show.
  void tapOn(platform::Node* node) {
    ASSERT_NE(node, nullptr);
    const platform::Rect box = node->worldBoundingBox();
    app.touchBegin({box.midX(), box.midY()});
    app.step();
    app.touchEnd({box.midX(), box.midY()});
  }
  void tapOn(const std::string& name) { tapOn(app.find(name)); }
  bool tabEnabled(const std::string& picture) { return app.find<platform::MenuItem>(picture)->isEnabled(); }
  void tapPool() { app.tap(factory->pool()->position()); }
  // Opens the drawer with a tap on its handle and waits for it to settle.
  void openDrawer() {
    tapOn("drawerHandle");
    app.step();
    app.run(0.5f);
  }
  // Buys the next level of a flavour through its row and the purchase dialog.
  void buy(int flavour) {
    tapOn("row_" + std::to_string(flavour) + "_button");
    app.step();
    platform::Node* dialog = app.find("levelUpDialog");
    ASSERT_TRUE(dialog->isVisible());
    tapOn(dialog->findByName("confirmButton"));
  }

  platform::TestApp app;
  BallLayer* factory = nullptr;
};

TEST_F(Tutorial, LeadsANewPlayerFromTheFirstPageToTheEnd) {
  launch();
  ASSERT_EQ(step(), 0);
  EXPECT_TRUE(shown("tut_page_1.png"));
  tapPool();
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_TOTAL_BALL), BigNumber()) << "taps wait for the first page";

  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 1);
  EXPECT_FALSE(shown("tut_page_1.png"));

  for (int i = 0; i < 15; ++i) tapPool();
  EXPECT_EQ(step(), 2);
  EXPECT_TRUE(shown("tut_page_2.png"));
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 3);

  // The drawer's handle now opens the drawer and its page.
  openDrawer();
  EXPECT_TRUE(shown("tut_page_3.png"));
  tapOn("drawerTutConfirmButton");
  EXPECT_EQ(step(), 4);
  EXPECT_TRUE(shown("drawerHand"));

  buy(0);
  EXPECT_EQ(app.store.getInteger(GameData::rowLevelKey(0)), 1);
  EXPECT_EQ(step(), 5);
  app.run(0.5f);
  EXPECT_EQ(step(), 6);
  EXPECT_TRUE(shown("tut_page_4.png"));
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 7);

  // The forced chimney fault and its repair.
  app.step();
  EXPECT_EQ(step(), 8);
  EXPECT_TRUE(shown("tut_page_5.png"));
  EXPECT_TRUE(app.store.getBool(GameData::KEY_CH_ERROR));
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 9);
  app.step();
  EXPECT_TRUE(shown("tutHand"));
  tapOn("chimneyRepairButton");
  EXPECT_EQ(step(), 10);
  EXPECT_FALSE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_TRUE(shown("tut_page_6.png"));

  EXPECT_FALSE(tabEnabled("btn_info_nor.png"));
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 11);
  EXPECT_TRUE(shown("tut_page_7.png"));
  // The statistics tab now works; the shop and the gifts wait for the end.
  EXPECT_TRUE(tabEnabled("btn_info_nor.png"));
  EXPECT_FALSE(tabEnabled("btn_tool_nor.png"));
  EXPECT_FALSE(tabEnabled("btn_gift_nor.png"));
  app.step();
  tapOn("btn_info_nor.png");
  app.step();
  EXPECT_TRUE(shown("infoLayer"));
  EXPECT_FALSE(shown("tut_page_7.png"));
  tapOn("btn_home_nor.png");
  app.step();
  EXPECT_TRUE(shown("tut_page_7.png"));
  const BigNumber beforeReward = readStoredNumber(app.store, GameData::KEY_TOTAL_BALL);
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 12) << "flavour 1 is not bought yet";
  EXPECT_GE(readStoredNumber(app.store, GameData::KEY_TOTAL_BALL), beforeReward + BigNumber(20000));

  openDrawer();
  buy(1);
  EXPECT_EQ(app.store.getInteger(GameData::rowLevelKey(1)), 1);
  EXPECT_EQ(step(), 13);
  EXPECT_TRUE(shown("tut_page_8.png"));
  EXPECT_FALSE(tabEnabled("btn_tool_nor.png"));
  EXPECT_FALSE(tabEnabled("btn_gift_nor.png"));
  tapOn("gameTutConfirmButton");
  EXPECT_EQ(step(), 15);
  EXPECT_FALSE(shown("tut_page_8.png"));
  EXPECT_TRUE(tabEnabled("btn_tool_nor.png"));
  EXPECT_TRUE(tabEnabled("btn_gift_nor.png"));
  app.step();
  // The drawer's dialog stays open after a purchase; a tap on a tab closes it and stays.
  EXPECT_TRUE(shown("levelUpDialog"));
  tapOn("btn_tool_nor.png");
  app.step();
  EXPECT_FALSE(shown("levelUpDialog"));
  EXPECT_FALSE(shown("shopLayer"));
  tapOn("btn_tool_nor.png");
  app.step();
  EXPECT_TRUE(shown("shopLayer"));
  tapOn("btn_gift_nor.png");
  app.step();
  EXPECT_TRUE(shown("giftLayer"));
  EXPECT_FALSE(shown("shopLayer"));
}

TEST_F(Tutorial, StepElevenWithTheSecondFlavourBoughtGoesStraightToTheLastPage) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 11);
  app.store.setInteger(GameData::rowLevelKey(0), 1);
  app.store.setInteger(GameData::rowLevelKey(1), 1);
  launch();
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 13);
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_TOTAL_BALL), BigNumber(20000));
  EXPECT_TRUE(shown("tut_page_8.png"));
  // The reward and the step it moves on to were saved in one change.
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TOTAL_BALL));
  EXPECT_TRUE(app.store.lastSavedKeys().contains(GameData::KEY_TUTORIAL_STEP));
}

TEST_F(Tutorial, AHeldChimneyToolAtStepSevenDefersTheLessonToTheNextFault) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 7);
  app.store.setInteger(GameData::KEY_FIX_CHIM, 1);
  app.random.nextInts = {0, 0, 0};  // every fault delay at 30 s
  launch();
  EXPECT_EQ(step(), 8);
  EXPECT_FALSE(app.store.getBool(GameData::KEY_CH_ERROR)) << "the tool prevented the forced fault";
  EXPECT_EQ(app.store.getInteger(GameData::KEY_FIX_CHIM), 0);
  tapOn("tutConfirmButton");
  EXPECT_EQ(step(), 9);
  EXPECT_FALSE(shown("chimneyRepairButton"));

  app.random.nextUniforms = {0.5f};  // the next fault is a chimney fault
  app.run(31.0f, 0.1f);
  ASSERT_TRUE(app.store.getBool(GameData::KEY_CH_ERROR));
  EXPECT_TRUE(shown("tutHand"));
  tapOn("chimneyRepairButton");
  EXPECT_EQ(step(), 10);
}

}  // namespace

namespace {

TEST(TutorialRestore, StepFiveShowsTheFourthPageOnTheFirstFrame) {
  platform::TestApp app({320, 480});
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 5);
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  app.run(0.6f);
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 6);
  EXPECT_TRUE(app.find("tut_page_4.png")->isVisibleOnScreen());
  EXPECT_TRUE(app.find("tutConfirmButton")->isVisibleOnScreen());
}

}  // namespace
