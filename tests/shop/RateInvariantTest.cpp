/*
 * Checks that the stored production rate stays equal to the sum of base x level x tool multiplier
 * over the flavours while two screens change it in turn. Level-ups go through the drawer's rows
 * and tool purchases through the shop's dialog, both on the same store. One test mixes them at
 * random and compares after every action; the other follows a single purchase with known numbers.
 */
#include <array>
#include <random>

#include "levels/LevelLayer.h"
#include "levels/LevelRowLayer.h"
#include "state/LevelEconomy.h"
#include "tests/shop/ShopFixture.h"

namespace {

using platform::BigNumber;

// The drawer and the shop side by side, as in the game: both write the rate.
class RateInvariant : public ShopFixture {
 protected:
  // Takes the place of build() and sets the same shop, purchase and refusal pointers, which the
  // fixture's helpers rely on.
  void buildBoth() {
    auto scene = platform::Scene::create();
    drawer = scene->addChild(LevelLayer::create(), 0, "levelLayer");
    shop = scene->addChild(ShopLayer::create(), 0, "shopLayer");
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(shop, nullptr);
    purchase = shop->levelUpDialog();
    refusal = shop->cantLevelUpDialog();
    app.stage().runWithScene(std::move(scene));
  }

  // The rate worked out from scratch: base x level x (1, 2, 20, 200 by tool level) over all flavours.
  BigNumber expectedRate() {
    // Each multiplier replaces the one before it, so the steps do not compound; at() throws for a
    // tool level outside 0 to 3.
    static const std::array<int, 4> kMultiplier{1, 2, 20, 200};
    BigNumber total;
    for (int f = 0; f < GameData::FLAVOUR_COUNT; ++f) {
      const int level = app.store.getInteger(GameData::rowLevelKey(f));
      const int tools = toolLevel(f);
      total += GameData::level_init_birth[static_cast<std::size_t>(f)] * BigNumber(level) *
               BigNumber(kMultiplier.at(static_cast<std::size_t>(tools)));
    }
    return total;
  }

  void levelUp(int flavour) {
    const int level = app.store.getInteger(GameData::rowLevelKey(flavour));
    const BigNumber price = level_economy::levelPrice(GameData::level_init_cost[static_cast<std::size_t>(flavour)], level);
    drawer->row(flavour)->dialogCallback(1, flavour, price.toString());
  }

  // Taps a power item and confirms whatever purchase dialog it opens.
  void tryItem(int cell) {
    // A purchase dialog left open by an earlier tap would otherwise be confirmed even when this
    // tap is refused.
    closeDialogs();
    shop->shopMiniPower(cell);
    if (purchase->isVisible()) purchase->confirmClicked(nullptr, platform::TouchEventType::Ended);
  }

  LevelLayer* drawer = nullptr;
};

TEST_F(RateInvariant, HoldsAfterRandomLevelUpsAndToolPurchases) {
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, BigNumber(std::string_view("1" + std::string(40, '0'))));
  buildBoth();
  // Few flavours, so that they reach every tier's threshold; the first opens the others.
  const std::array<int, 5> flavours{0, 1, 2, 7, 13};
  for (int f = 0; f < GameData::FLAVOUR_COUNT; ++f) app.store.setInteger(GameData::rowLevelKey(f), f == 0 ? 0 : 1);
  // The levels were written behind both screens' backs, so the stored rate has to be brought in
  // line before the first comparison.
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH, expectedRate());

  // The standard fixes the output of mt19937, and plain % keeps the choices equal on different
  // libraries, so a failing action can be reproduced.
  std::mt19937 random(20240601);
  int toolPurchases = 0;
  for (int action = 0; action < 900; ++action) {
    const int flavour = flavours[random() % flavours.size()];
    // About 675 of the 900 actions are level-ups, some 135 per flavour, enough to pass the highest
    // threshold of 100.
    if (random() % 4 != 0) {
      levelUp(flavour);
    } else {
      const int before = toolLevel(flavour);
      tryItem(flavour * 3 + static_cast<int>(random() % 3));
      toolPurchases += toolLevel(flavour) - before;
    }
    ASSERT_EQ(rate(), expectedRate()) << "after action " << action;
  }
  EXPECT_EQ(toolPurchases, 15) << "every tier of the five flavours was bought along the way";

  for (int f : flavours) {
    const int level = app.store.getInteger(GameData::rowLevelKey(f));
    const BigNumber shown = GameData::level_init_birth[static_cast<std::size_t>(f)] * BigNumber(level) * 200;
    drawer->row(f)->update_lv_display();
    EXPECT_EQ(label(drawer->row(f), ("row_" + std::to_string(f) + "_rate").c_str()), Utils::rateText(shown)) << f;
  }
}

TEST_F(RateInvariant, TheSecondTierOfAFlavourAtLevel40AddsEighteenTimesItsProduction) {
  app.store.setInteger(GameData::rowLevelKey(4), 40);
  app.store.setInteger(GameData::toolLevelKey(4), 1);
  const BigNumber base = GameData::level_init_birth[4];
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH, base * 40 * 2);
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, BigNumber(std::string_view("1" + std::string(20, '0'))));
  buildBoth();
  // Cell 13 is the second tier of flavour 4 (4 x 3 + 1). The rate goes from 40 x 2 = 80 to 40 x 20
  // = 800 times the base, a gain of 18 x 40.
  tryItem(13);
  EXPECT_EQ(toolLevel(4), 2);
  EXPECT_EQ(rate(), base * 40 * 20);
  EXPECT_EQ(balance(), BigNumber(std::string_view("1" + std::string(20, '0'))) - BigNumber(12000000) * 100);
}

}  // namespace
