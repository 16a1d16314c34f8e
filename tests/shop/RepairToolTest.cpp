/*
 * Buys repair tools through the shop's buttons and dialogs and checks the counts held, the limit
 * of six and the price of 50 balls. A test prepares the store, builds the shop, presses a tool's
 * button and confirms; the stored count and the balance then show whether a sale took place.
 */
#include <array>

#include "tests/shop/ShopFixture.h"

namespace {

using platform::BigNumber;

struct Kind {
  const char* countKey;
  const char* countLabel;
  const char* description;
};

// The index is the tool number used throughout: tool 1 has repairButton_1, row 17 and picture 153,
// so the order must not change.
const std::array<Kind, 3> kKinds{{
    {GameData::KEY_FIX_MACH, "machCountLabel", "道具可有限次維修壞掉的冰淇淋製造機"},
    {GameData::KEY_FIX_CHIM, "chimCountLabel", "道具可有限次維修壞掉的排氣孔"},
    {GameData::KEY_FIX_WATER, "waterCountLabel", "道具可有限次補充液態氮氣"},
}};

class RepairTools : public ShopFixture {
 protected:
  // Taps without scrolling, so the button must lie inside the scroll window as the shop first
  // shows it.
  void press(int tool) { app.tap(centreOf(app.find("repairButton_" + std::to_string(tool)))); }
  std::string countText(int tool) { return label(shop, kKinds[static_cast<std::size_t>(tool)].countLabel); }
  int held(int tool) { return app.store.getInteger(kKinds[static_cast<std::size_t>(tool)].countKey); }
};

TEST_F(RepairTools, TheSectionShowsTheCountsHeldAndTheLimit) {
  app.store.setInteger(GameData::KEY_FIX_MACH, 3);
  app.store.setInteger(GameData::KEY_FIX_WATER, 6);
  build();
  EXPECT_EQ(countText(0), "x3");
  EXPECT_EQ(countText(1), "x0");
  EXPECT_EQ(countText(2), "x6");
  EXPECT_EQ(label(shop, "repairLimit"), "上限:6個");

  // A tool used up by a fault shows at the next refresh.
  app.store.setInteger(GameData::KEY_FIX_MACH, 2);
  EXPECT_EQ(countText(0), "x3");
  shop->updateToolDisplay();
  EXPECT_EQ(countText(0), "x2");
}

TEST_F(RepairTools, FewerThan50BallsOrSixHeldOpenTheRefusal) {
  // Tool 0 has none held, so only the balls are short, at 49 of 50; tool 1 is also at the limit,
  // and with 1000 balls later the limit alone refuses it.
  setBalls(BigNumber(49));
  app.store.setInteger(GameData::KEY_FIX_CHIM, 6);
  build();
  for (int tool : {0, 1}) {
    closeDialogs();
    press(tool);
    ASSERT_TRUE(refusal->isVisible()) << tool;
    EXPECT_FALSE(purchase->isVisible());
    EXPECT_EQ(refusal->rowId(), 16 + tool);
    EXPECT_EQ(label(refusal, "costLabel"), "50");
    EXPECT_EQ(label(refusal, "messageLabel"), "上限:6個");
    EXPECT_EQ(label(refusal, "descriptionLabel"), kKinds[static_cast<std::size_t>(tool)].description);
    EXPECT_EQ(dialogPicture(refusal), "level_closet_" + std::to_string(152 + tool) + ".png");
  }
  setBalls(BigNumber(1000));
  closeDialogs();
  press(1);
  EXPECT_TRUE(refusal->isVisible()) << "six held, however many balls";
}

TEST_F(RepairTools, TheSixthCanBeBoughtAndTheNextConfirmClosesTheDialog) {
  setBalls(BigNumber(1000));
  app.store.setInteger(GameData::KEY_FIX_MACH, 5);
  build();
  press(0);
  ASSERT_TRUE(purchase->isVisible());
  EXPECT_EQ(purchase->rowId(), 16);
  EXPECT_EQ(dialogPicture(purchase), "level_closet_152.png");
  confirm();
  EXPECT_EQ(held(0), 6);
  EXPECT_EQ(countText(0), "x6");
  // 1000 balls less 50 is 950, stored as 95000; the confirm at the limit must leave it there.
  EXPECT_EQ(balance(), BigNumber(95000));
  EXPECT_TRUE(purchase->isVisible()) << "a repair tool leaves the dialog open";
  confirm();
  EXPECT_FALSE(purchase->isVisible());
  EXPECT_EQ(held(0), 6);
  EXPECT_EQ(balance(), BigNumber(95000));
}

TEST_F(RepairTools, ExactlyFiftyBallsBuyOneAndTheKindsAreCountedApart) {
  setBalls(BigNumber(50));
  app.store.setInteger(GameData::KEY_FIX_WATER, 2);
  build();
  press(1);
  confirm();
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BALL), "0");
  EXPECT_EQ(countText(1), "x1");
  EXPECT_EQ(countText(0), "x0");
  EXPECT_EQ(countText(2), "x2");
  confirm();
  EXPECT_EQ(held(1), 1) << "the dialog refuses once the balls are gone";

  setBalls(BigNumber(150));
  for (int tool : {2, 2, 0}) {
    // A repair purchase leaves its dialog open, so it is hidden before the next press.
    closeDialogs();
    press(tool);
    confirm();
  }
  EXPECT_EQ(held(0), 1);
  EXPECT_EQ(held(1), 1);
  // Two held at the start plus two bought; the three sales use up the 150 balls.
  EXPECT_EQ(held(2), 4);
  EXPECT_EQ(app.store.getInteger(GameData::KEY_FIX_BATTERY), 0);
  EXPECT_EQ(balance(), BigNumber());
}

}  // namespace
