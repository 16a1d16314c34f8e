/*
 * Drives the shop's 48-cell grid through touches and direct callbacks and checks pictures,
 * dialogs, balance and bought tiers. Cells 0 to 41 hold three tiers for each of 14 flavours, so
 * cell = flavour x 3 + tier; cells 42 to 47 hold six tap tools sold in order. The starting levels
 * and balls go into the store before build(), which shows the shop over that state. Balls are
 * stored in hundredths, so setBalls(500) stores 50000, while the price labels show whole balls.
 */
#include <vector>

#include "tests/shop/ShopFixture.h"

namespace {

using platform::BigNumber;
using platform::Vec2;

// ----- What the grid shows -----

class Display : public ShopFixture {};

// Pictures are numbered from 1 and cells from 0, so cell 3, the first tier of flavour 1, shows
// tool_item_04.png. No flavour has been levelled here: an open picture means that the tier is next
// in its group, not that it can be bought.
TEST_F(Display, AFreshShopShowsTheFirstTierOfEveryGroupAndNoBoughtMarks) {
  build();
  for (int cell = 0; cell < 48; ++cell) {
    const int tier = cell < 42 ? cell % 3 : cell - 42;
    char own[32];
    std::snprintf(own, sizeof own, "tool_item_%02d.png", cell + 1);
    EXPECT_EQ(pictureOf(cell), tier == 0 ? own : "tool_item_closed.png") << cell;
    EXPECT_FALSE(doneShown(cell)) << cell;
  }
}

// Flavour 0 stays at level 10, below the 30 a second tier asks for, yet cell 1 opens: the picture
// follows the tiers bought, and the flavour's level matters only to the dialog.
TEST_F(Display, ABoughtTierIsMarkedAndOpensTheNextOneOnlyWhenRefreshed) {
  app.store.setInteger(GameData::rowLevelKey(0), 10);
  setBalls(BigNumber(1000));
  build();
  tapCell(0);
  ASSERT_TRUE(purchase->isVisible());
  confirm();
  EXPECT_FALSE(purchase->isVisible()) << "a power item closes the dialog after one purchase";
  EXPECT_EQ(pictureOf(0), "tool_item_01.png");
  EXPECT_TRUE(doneShown(0));
  EXPECT_EQ(pictureOf(1), "tool_item_02.png");
  EXPECT_FALSE(doneShown(1));
  EXPECT_EQ(pictureOf(2), "tool_item_closed.png");
  EXPECT_EQ(pictureOf(3), "tool_item_04.png") << "other groups keep their own level";

  // A tap tool bought elsewhere (a test writing the store) shows only after a refresh.
  app.store.setInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), 2);
  EXPECT_FALSE(doneShown(43));
  // With tool level 2 in the store, the refresh marks cells 42 and 43, opens 44 as the next in
  // turn and leaves 45 closed.
  shop->updateToolDisplay();
  EXPECT_TRUE(doneShown(42));
  EXPECT_TRUE(doneShown(43));
  EXPECT_EQ(pictureOf(44), "tool_item_45.png");
  EXPECT_EQ(pictureOf(45), "tool_item_closed.png");
  for (int cell : {0, 44}) {
    const platform::Rect box = app.find("cell_" + std::to_string(cell) + "_picture")->boundingBox();
    EXPECT_FLOAT_EQ(box.size.width, 45) << "pictures keep the cell's size after a frame change";
    EXPECT_FLOAT_EQ(box.size.height, 45);
  }
}

// ----- Which dialog a flavour item opens -----

struct FlavourCase {
  const char* name;
  int flavour;
  int level;
  // Tiers already bought, 0 to 3, which is also the number of the next tier on offer.
  int toolLevel;
  int tier;
  bool buyable;
  // The level named in the refusal, 10, 30 or 100 by tier; cases that are buyable carry it without
  // checking it.
  int shownThreshold;
};
void PrintTo(const FlavourCase& each, std::ostream* out) { *out << each.name; }

class FlavourItem : public ShopFixture, public ::testing::WithParamInterface<FlavourCase> {};

// A tier is offered when its number equals the count already bought and the flavour's level has
// reached its threshold; other taps get the refusal. Both dialogs show the same price, description
// and picture.
TEST_P(FlavourItem, OpensThePurchaseDialogOnlyForTheNextTierOfAHighEnoughFlavour) {
  const FlavourCase& c = GetParam();
  app.store.setInteger(GameData::rowLevelKey(c.flavour), c.level);
  app.store.setInteger(GameData::toolLevelKey(c.flavour), c.toolLevel);
  // Enough for any item, so a tap that bought would show.
  setBalls(BigNumber(std::string_view("1000000000000000")));
  build();
  const int cell = c.flavour * 3 + c.tier;
  tapCell(cell);

  // One base price per flavour covers its three tiers at 1, 100 and 100000 times: a base of 120000
  // makes the second tier cost 12000000.
  BigNumber price = GameData::level_tool_cost[static_cast<std::size_t>(c.flavour)];
  if (c.tier == 1) price *= 100;
  if (c.tier == 2) price *= 100000;
  // The dialogs are two different types, so one side of ?: is cast to their common base to make
  // the expression compile.
  platform::Node* shown = c.buyable ? static_cast<platform::Node*>(purchase) : refusal;
  platform::Node* other = c.buyable ? static_cast<platform::Node*>(refusal) : purchase;
  ASSERT_TRUE(shown->isVisible());
  EXPECT_FALSE(other->isVisible());
  EXPECT_EQ(label(shown, "costLabel"), Utils::insertSep(price.toString()));
  EXPECT_EQ(label(shown, "descriptionLabel"), GameData::ITEM_DESC[static_cast<std::size_t>(cell)]);
  // These pictures count from 101: the second tier of flavour 5 is cell 16 and shows
  // level_closet_117.png.
  EXPECT_EQ(dialogPicture(shown), "level_closet_" + std::to_string(cell + 101) + ".png");
  if (c.buyable) {
    EXPECT_EQ(purchase->rowId(), c.flavour);
    EXPECT_EQ(purchase->costText(), price.toString());
  } else {
    EXPECT_EQ(refusal->rowId(), c.flavour);
    // The refusal names the tapped tier's own threshold even when the level is past it: at level
    // 40 with nothing bought, the second tier still answers 30.
    EXPECT_EQ(label(refusal, "messageLabel"), "集滿" + std::to_string(c.shownThreshold) + "個" +
                                                  GameData::LEVEL_NAME[static_cast<std::size_t>(c.flavour)] + "可解鎖");
  }
  EXPECT_EQ(toolLevel(c.flavour), c.toolLevel) << "a tap only offers the item";
  // The 10^15 balls set above are 10^17 in stored hundredths.
  EXPECT_EQ(balance(), BigNumber(std::string_view("100000000000000000")));
}

// The levels 9/10, 29/30 and 99/100 sit on both sides of the three thresholds, so a comparison off
// by one fails here. The remaining cases have a high enough level and are refused for their order
// alone.
INSTANTIATE_TEST_SUITE_P(
    Shop, FlavourItem,
    ::testing::Values(FlavourCase{"Level9IsBelowTheFirstThreshold", 0, 9, 0, 0, false, 10},
                      FlavourCase{"Level10OpensTheFirstTier", 0, 10, 0, 0, true, 10},
                      FlavourCase{"ABoughtTierIsRefused", 0, 50, 1, 0, false, 10},
                      FlavourCase{"ASecondTierBeforeTheFirstIsRefused", 5, 40, 0, 1, false, 30},
                      FlavourCase{"Level29IsBelowTheSecondThreshold", 5, 29, 1, 1, false, 30},
                      FlavourCase{"Level30OpensTheSecondTier", 5, 30, 1, 1, true, 30},
                      FlavourCase{"Level99IsBelowTheThirdThreshold", 13, 99, 2, 2, false, 100},
                      FlavourCase{"Level100OpensTheThirdTier", 13, 100, 2, 2, true, 100},
                      FlavourCase{"AllThreeBought", 13, 500, 3, 2, false, 100}),
    [](const ::testing::TestParamInfo<FlavourCase>& test) { return std::string(test.param.name); });

// ----- Tap tools -----

struct TapCase {
  const char* name;
  int toolLevel;
  int cell;
  const char* balls;
  bool buyable;
};
void PrintTo(const TapCase& each, std::ostream* out) { *out << each.name; }

class TapTool : public ShopFixture, public ::testing::WithParamInterface<TapCase> {};

// A tap tool is offered when it is next in turn and the balance covers its price; unlike for a
// flavour item, a short balance already brings the refusal. That refusal has an empty message,
// there being no flavour level to wait for.
TEST_P(TapTool, IsOfferedOnlyInOrderAndWhenAffordable) {
  const TapCase& c = GetParam();
  app.store.setInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), c.toolLevel);
  setBalls(BigNumber(std::string_view(c.balls)));
  build();
  tapCell(c.cell);
  static const char* const kPrices[] = {"500", "5200", "200000", "12000000", "2000000000", "400000000000"};
  static const char* const kYields[] = {"5", "20", "400", "10000", "1000000", "100000000"};
  const int k = c.cell - 42;
  platform::Node* shown = c.buyable ? static_cast<platform::Node*>(purchase) : refusal;
  ASSERT_TRUE(shown->isVisible());
  EXPECT_EQ(c.buyable ? refusal->isVisible() : purchase->isVisible(), false);
  EXPECT_EQ(label(shown, "costLabel"), Utils::insertSep(kPrices[k]));
  EXPECT_EQ(label(shown, "descriptionLabel"), std::string("購買道具可以讓機器產能增到\n每次 ") + kYields[k] + " 顆");
  EXPECT_EQ(dialogPicture(shown), "level_closet_" + std::to_string(c.cell + 101) + ".png");
  if (!c.buyable) {
    EXPECT_EQ(label(refusal, "messageLabel"), "");
  }
  // The log gives both amounts in hundredths, formed here by appending two zeros: 500 balls tapped
  // on the first tool read "tool_level 0 ball: 50000 cost: 50000".
  EXPECT_TRUE(app.logged("tool_level " + std::to_string(k) + " ball: " + BigNumber(std::string_view(c.balls)).toString() +
                         "00 cost: " + kPrices[k] + "00"));
}

// 500 and 499 balls frame the first price, so an exact balance has to be enough. 1000000000000
// balls would pay for any single tool, which leaves the order as the only ground for refusal in
// those two cases.
INSTANTIATE_TEST_SUITE_P(
    Shop, TapTool,
    ::testing::Values(TapCase{"TheFirstWithExactlyItsPrice", 0, 42, "500", true},
                      TapCase{"TheFirstOneBallShort", 0, 42, "499", false},
                      TapCase{"TheThirdWhileOnlyOneIsBought", 1, 44, "1000000000000", false},
                      TapCase{"TheSecondAgainOnceBought", 2, 43, "1000000000000", false},
                      TapCase{"TheLastInTurn", 5, 47, "400000000000", true}),
    [](const ::testing::TestParamInfo<TapCase>& test) { return std::string(test.param.name); });

// Uses the parameterised fixture without a parameter, so GetParam() must not be called here. The
// 50000 stored hundredths meet a price of 500 x 100 and leave exactly 0.
TEST_F(TapTool, APurchaseOfExactlyTheBalanceLeavesNothingAndRaisesTheLevel) {
  setBalls(BigNumber(500));
  build();
  tapCell(42);
  confirm();
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BALL), "0");
  EXPECT_EQ(toolLevel(GameData::TAP_TOOL_GROUP), 1);
  EXPECT_FALSE(purchase->isVisible());
  EXPECT_TRUE(doneShown(42));
  EXPECT_EQ(pictureOf(43), "tool_item_44.png");
}

// ----- Taps, drags and the window -----

class Touches : public ShopFixture {
 protected:
  // No balance is stored, yet cell 0 opens the purchase dialog in these tests: for a flavour item
  // the balance counts only when the purchase is confirmed.
  void SetUp() override {
    app.store.setInteger(GameData::rowLevelKey(0), 10);
    build();
  }
  // A touch that starts on cell 0 and wobbles a point per move, too little to scroll.
  void wobbleOnCell0(int moves) {
    const Vec2 at = centreOf(cellButton(0));
    app.touchBegin(at);
    for (int move = 0; move < moves; ++move) app.touchMove(at + Vec2{0, move % 2 == 0 ? 1.0f : 0.0f});
    app.touchEnd(at);
  }
};

TEST_F(Touches, ThreeMovesAreStillATapAndFourMakeADrag) {
  wobbleOnCell0(3);
  EXPECT_TRUE(purchase->isVisible());
  // The dialog from the first touch has to go, or the check after the second touch would still see
  // it.
  closeDialogs();
  wobbleOnCell0(4);
  EXPECT_FALSE(purchase->isVisible());
  EXPECT_FALSE(refusal->isVisible());
  EXPECT_TRUE(app.logged("moved"));
  app.tap(centreOf(cellButton(0)));
  EXPECT_TRUE(purchase->isVisible()) << "the next touch starts afresh";
}

TEST_F(Touches, AFingerScrollsTheGridWithoutOpeningADialog) {
  platform::ScrollView* scroll = shop->scrollView();
  app.drag({160, 150}, {160, 350});
  EXPECT_FLOAT_EQ(scroll->scrolledDistance(), 200);
  EXPECT_FALSE(purchase->isVisible());
  EXPECT_FALSE(refusal->isVisible());
  app.drag({160, 100}, {160, 2000});
  // The window is 395 - 65 = 330 high over 895 of content, so 565 is the furthest scroll; this
  // drag asks for 1900 on top of the first 200.
  EXPECT_FLOAT_EQ(scroll->scrolledDistance(), 895 - 330) << "no further than the bottom of the content";
}

TEST_F(Touches, ATouchCountsOnlyWhereItBeginsInsideTheWindow) {
  // Cell 4 (second row, content y 577) straddles the window's bottom edge at world y 65.
  const platform::Rect box = cellButton(4)->worldBoundingBox();
  // The taps prove something only while the cell crosses the edge, so that is asserted first. Cell
  // 4 is the second tier of flavour 1 with no tier bought, hence the refusal as the sign that a
  // tap arrived.
  ASSERT_LT(box.minY(), 65);
  ASSERT_GT(box.maxY(), 65);
  app.tap({box.midX(), 60});
  EXPECT_FALSE(refusal->isVisible()) << "the part of the cell below the window takes no touch";
  app.tap({box.midX(), 70});
  EXPECT_TRUE(refusal->isVisible());
}

// ----- Purchases that find the balance short -----

struct ShortCase {
  const char* name;
  int rowId;
  const char* cost;
};
void PrintTo(const ShortCase& each, std::ostream* out) { *out << each.name; }

class ShortBalance : public ShopFixture, public ::testing::WithParamInterface<ShortCase> {};

// Calls the purchase callback directly, past the dialogs, so the balance check under test is the
// one made when buying. The stored balance is one hundredth below the price: for 500 balls, 50000
// - 1 = 49999.
TEST_P(ShortBalance, BuysNothingAndChargesNothing) {
  const ShortCase& c = GetParam();
  // Level 120 is above the highest threshold, so the level cannot be what stops the flavour tier.
  app.store.setInteger(GameData::rowLevelKey(3), 120);
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH, BigNumber(12000));
  writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, BigNumber(std::string_view(c.cost)) * 100 - 1);
  build();
  const BigNumber before = balance();
  shop->confirmCallback(1, c.rowId, c.cost);
  EXPECT_EQ(balance(), before);
  EXPECT_EQ(rate(), BigNumber(12000));
  EXPECT_EQ(toolLevel(3), 0);
  EXPECT_EQ(toolLevel(GameData::TAP_TOOL_GROUP), 0);
  EXPECT_EQ(app.store.getInteger(GameData::KEY_FIX_CHIM), 0);
}

INSTANTIATE_TEST_SUITE_P(Shop, ShortBalance,
                         ::testing::Values(ShortCase{"FlavourTier", 3, "25000"}, ShortCase{"TapTool", 14, "500"},
                                           ShortCase{"RepairTool", 17, "50"}),
                         [](const ::testing::TestParamInfo<ShortCase>& test) { return std::string(test.param.name); });

TEST_F(ShortBalance, NothingIsSoldBeyondTheLastTierNorForAnUnknownRow) {
  app.store.setInteger(GameData::toolLevelKey(2), 3);
  app.store.setInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), 6);
  app.store.setInteger(GameData::rowLevelKey(2), 200);
  setBalls(BigNumber(std::string_view("1000000000000000")));
  build();
  const BigNumber before = balance();
  // Rows 2 and 14 have sold all their tiers, and a price of 1 is far below the balance, so lack of
  // money cannot explain the refusals.
  for (int rowId : {2, 14, 15, 19, -1}) shop->confirmCallback(1, rowId, "1");
  shop->confirmCallback(1, 2, "not a price");
  EXPECT_EQ(balance(), before);
  EXPECT_EQ(toolLevel(2), 3);
  EXPECT_EQ(toolLevel(GameData::TAP_TOOL_GROUP), 6);
  // The fallback "none" comes back only while the rate has never been written, so even storing an
  // unchanged rate would fail here.
  EXPECT_EQ(app.store.getString(GameData::KEY_TOTAL_BIRTH, "none"), "none");
}

// ----- The magic button -----

TEST_F(Display, TheMagicButtonShowsTheShareDialogWhichIsModal) {
  build();
  platform::Node* share = app.find("shareDialog");
  ASSERT_NE(share, nullptr);
  EXPECT_FALSE(share->isVisible());
  scrollContentTo(740, 230);
  app.tap(centreOf(app.find("magicButton")));
  EXPECT_TRUE(share->isVisible());
  const float scrolled = shop->scrollView()->scrolledDistance();
  app.drag({160, 200}, {160, 260});
  EXPECT_FLOAT_EQ(shop->scrollView()->scrolledDistance(), scrolled) << "the shop below does not scroll";
  EXPECT_TRUE(share->isVisible());
  app.tap({20, 20});
  EXPECT_FALSE(share->isVisible());
}

}  // namespace
