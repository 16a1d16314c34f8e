/*
 * Starts the real GameApp on a prepared save and buys three levels of the first flavour through
 * the drawer's dialog. It then follows the purchases outward, from the stored level and total rate
 * to the row's text, the next flavour's lock and the rate shown by the factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "levels/LevelLayer.h"
#include "platform/core/Label.h"
#include "platform/testing/TestApp.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "tests/support/TestSupport.h"
#include "ui/LevelUpDialog.h"

namespace {

using platform::Vec2;

using test_support::centreOf;

// The whole game on a phone whose visible area is narrower than the design
// area, so the drawer is laid out from a visible origin that is not (0, 0).
TEST(DrawerInTheGame, BuyingLevelsRaisesTheRateAndOpensTheNextFlavour) {
  platform::TestApp app({720, 1280});
  // The save has to be in place before launch: the tutorial is over and the balance is 10,000
  // balls, far more than the 51 spent below.
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, platform::BigNumber(1000000));
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  app.run(0.6f);
  ASSERT_GT(app.stage().visibleOrigin().x, 0);
  auto* drawer = app.find<LevelLayer>("levelLayer");
  ASSERT_NE(drawer, nullptr);

  app.tap(centreOf(app.find("drawerHandle")));
  app.run(0.4f);
  EXPECT_FLOAT_EQ(drawer->position().x, drawer->openX());
  app.tap(centreOf(app.find("row_0_button")));
  LevelUpDialog* dialog = drawer->levelUpDialog();
  ASSERT_TRUE(dialog->isVisible());
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    shown.push_back(dialog->costText());
    app.tap(centreOf(dialog->findByName("confirmButton")));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"15", "17", "19"}));
  EXPECT_EQ(app.store.getInteger(GameData::rowLevelKey(0)), 3);
  EXPECT_FALSE(app.find("row_1_lock")->isVisible());
  // The total rate is stored in tenths a second, so three levels of 1 read "3" in the store and
  // 0.3 on screen.
  EXPECT_EQ(app.find<platform::Label>("row_0_rate")->string(), "0.3/秒");
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BIRTH), "3");
  app.run(0.5f);
  EXPECT_EQ(app.find<platform::Label>("rateLabel")->string(), "0.3/秒") << "the factory produces at the new rate";
}

}  // namespace
