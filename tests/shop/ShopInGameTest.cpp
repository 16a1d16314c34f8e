/*
 * Launches the whole game and checks that what is bought or shared in the shop takes effect in the
 * factory. A test writes the starting levels and amounts to the store, launches, opens the shop by
 * its tab, buys or shares there, goes back and reads the factory's labels. The rate labels are
 * read after a short run of frames, which lets them refresh.
 */
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/HelloWorld.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/ScrollView.h"
#include "production/BallLayer.h"
#include "production/GameLayer.h"
#include "shop/ShopLayer.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "ui/LevelUpDialog.h"

namespace {

using platform::BigNumber;
using platform::Vec2;

Vec2 centreOf(const platform::Node* node) {
  const platform::Rect box = node->worldBoundingBox();
  return {box.midX(), box.midY()};
}

// The whole game on a phone-shaped frame, where the visible area does not
// start at the design area's origin; the tab bar switches to the shop and back.
class ShopInTheGame : public ::testing::Test {
 protected:
  // The store has to be filled before this call. A failed ASSERT leaves only this helper, not the
  // test, and the layer pointers may then still be null.
  void launch() {
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
    app.run(0.6f);
    shop = app.find<ShopLayer>("shopLayer");
    game = app.find<GameLayer>("gameLayer");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(shop->isVisible()) << "the main scene creates the shop hidden";
  }
  // The tab bar's shop tab, or its factory tab to go back.
  void showShop(bool shown) {
    app.tap(centreOf(app.find(shown ? "btn_tool_nor.png" : "btn_home_nor.png")));
    ASSERT_EQ(shop->isVisible(), shown);
    ASSERT_EQ(game->isVisible(), !shown);
  }
  void buyFromCell(int cell) {
    platform::Node* button = app.find("cell_" + std::to_string(cell) + "_button");
    platform::ScrollView* scroll = shop->scrollView();
    const Vec2 middle = centreOf(scroll);
    // A positive distance moves the content up: a button at 300 with the window's middle at 640
    // needs 340. The tap works out the button's centre again, since the scroll has moved it.
    scroll->scrollBy(middle.y - centreOf(button).y);
    app.tap(centreOf(button));
    ASSERT_TRUE(shop->levelUpDialog()->isVisible()) << cell;
    app.tap(centreOf(shop->levelUpDialog()->findByName("confirmButton")));
  }
  std::string text(const char* name) { return app.find<platform::Label>(name)->string(); }

  platform::TestApp app{{720, 1280}};
  ShopLayer* shop = nullptr;
  GameLayer* game = nullptr;
};

TEST_F(ShopInTheGame, AFlavourMultiplierRaisesTheFactorysRateAndTheFlavourRow) {
  app.store.setInteger(GameData::rowLevelKey(0), 10);
  // A stored rate of 10 reads as 1.0 per second, so doubling it to 20 reads as 2.0.
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH, BigNumber(10));
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, BigNumber(15000));
  launch();
  app.run(0.2f);
  EXPECT_EQ(text("rateLabel"), "1.0/秒");

  showShop(true);
  buyFromCell(0);
  EXPECT_EQ(app.store.getInteger(GameData::toolLevelKey(0)), 1);
  showShop(false);
  app.run(0.2f);
  EXPECT_EQ(text("rateLabel"), "2.0/秒");
  EXPECT_EQ(text("row_0_rate"), "2.0/秒");
}

TEST_F(ShopInTheGame, ATapToolRaisesTheYieldOfATap) {
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, BigNumber(50000));
  launch();
  showShop(true);
  buyFromCell(42);
  showShop(false);
  app.tap(game->ballLayer()->pool()->convertToWorldSpace(
      {game->ballLayer()->pool()->contentSize().width / 2, game->ballLayer()->pool()->contentSize().height / 2}));
  EXPECT_EQ(text("tapLabel"), "+5");
  // The 50000 hundredths less 500 x 100 for the tool leave 0, and one tap of 5 balls adds 500; no
  // rate is stored, so nothing else comes in.
  EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_TOTAL_BALL), BigNumber(500));
}

TEST_F(ShopInTheGame, TheMagicButtonSharesAndTheFactoryProducesHalfAsMuchAgainForThreeMinutes) {
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH, BigNumber(10));
  launch();
  showShop(true);
  platform::Node* magic = app.find("magicButton");
  shop->scrollView()->scrollBy(centreOf(shop->scrollView()).y - centreOf(magic).y);
  app.tap(centreOf(magic));
  platform::Node* share = app.find("shareDialog");
  ASSERT_TRUE(share->isVisible());
  app.tap(centreOf(app.find("shareFacebookButton")));
  ASSERT_TRUE(app.facebook.finish(0, ""));
  app.tap(centreOf(app.find("shareCloseButton")));
  EXPECT_FALSE(share->isVisible());

  showShop(false);
  app.run(0.2f);
  EXPECT_EQ(text("rateLabel"), "1.5/秒");
  // Moves the clock by hand to the exact end of the 180 second boost. That moment no longer counts
  // as boosted: the rate is back at 1.0 and the cool-down shows its full ten minutes.
  app.clock.now += 180;
  app.run(0.2f);
  EXPECT_EQ(text("rateLabel"), "1.0/秒");
  EXPECT_EQ(text("shareStatus"), "暫時無法加倍\n回復時間還有10:00") << "the hidden dialog counts down too";
}

}  // namespace
