/*
 * Plays the level-up dialog by simulated touches on a drawer the fixture builds, then reads the
 * outcome from the store, the sounds played and the dialog's own labels. Balances are kept in
 * hundredths of a ball while the dialog's price text is in whole balls, so a price of 15 takes
 * 1500 from the store. Most tests go through openDialog; those that check how the dialog is filled
 * call setRowId directly after build. The last test covers CantLevelUpDialog, which is put on the
 * screen by hand.
 */
#include "tests/levels/DrawerFixture.h"

#include <vector>

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/widgets/ListView.h"
#include "state/LevelEconomy.h"
#include "ui/CantLevelUpDialog.h"

namespace {

using platform::BigNumber;
using platform::Vec2;

class Dialog : public DrawerFixture {
 protected:
  // The drawer open with flavour 0's dialog showing.
  void openDialog(int step = 15) {
    build(step);
    // A fresh drawer is closed and keeps its rows beyond the right edge, so the handle has to be
    // tapped before a row button can be.
    tapHandle();
    tapRowButton(0);
    // A failed ASSERT leaves this helper but not the test that called it, whose later checks still
    // run.
    ASSERT_TRUE(dialog->isVisible());
  }
  // The centre of the visible area, where the modal rectangle lies.
  Vec2 screenCentre() { return {160, 240}; }
  bool shortShown() { return part("shortBackground")->isVisible(); }
};

// 1499 hundredths are 14.99 balls, one hundredth short of the price of 15. The refusal leaves the
// dialog open, so the second half can confirm again without reopening it.
TEST_F(Dialog, ABalanceOfExactlyThePriceIsEnoughAndOneHundredthLessIsNot) {
  setBalance(BigNumber(1499));
  openDialog();
  confirm();
  EXPECT_EQ(level(0), 0);
  EXPECT_EQ(balance(), BigNumber(1499));
  EXPECT_EQ(played("Audio/buy_fail.wav"), 1u);
  EXPECT_TRUE(shortShown());
  EXPECT_TRUE(dialog->isVisible());
  // The two runs add up to 2.1 seconds, so the checks fall just before and just after the notice's
  // two seconds.
  app.run(1.9f);
  EXPECT_TRUE(shortShown());
  app.run(0.2f);
  EXPECT_FALSE(shortShown()) << "shown for two seconds";

  setBalance(BigNumber(1500));
  confirm();
  EXPECT_EQ(level(0), 1);
  EXPECT_EQ(balance(), BigNumber(0));
  EXPECT_EQ(played("Audio/buy_success.wav"), 1u);
  EXPECT_FALSE(shortShown());
  EXPECT_TRUE(dialog->isVisible()) << "after the tutorial the dialog stays open for the next level";
  EXPECT_EQ(dialog->costText(), "17");
  EXPECT_EQ(dynamic_cast<platform::Label*>(part("costLabel"))->string(), "17");
}

// In the open dialog the next price grows from the whole price just charged: 1700 x 15 / 13 is
// 1962 hundredths, cut to 19. A reopened dialog works from the stored level and rounds to the
// nearest ball, so the same level costs 20.
TEST_F(Dialog, TheOpenDialogChargesTheSlowerPricesItShowsAndAReopenedOneTheFreshPrice) {
  const BigNumber start(100000000);
  setBalance(start);
  openDialog();
  BigNumber spent;
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    shown.push_back(dialog->costText());
    spent += BigNumber(dialog->costText()) * 100;
    confirm();
    EXPECT_EQ(balance(), start - spent) << "purchase " << i;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"15", "17", "19", "21", "24", "27"}));

  shown.clear();
  for (int i = 0; i < 4; ++i) {
    // The dialog is hidden first because an open one keeps touches outside its box from what lies
    // below, and the row button has to receive the tap for the price to be worked out afresh.
    dialog->setVisible(false);
    app.store.setInteger(GameData::rowLevelKey(0), i);
    tapRowButton(0);
    shown.push_back(dialog->costText());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"15", "17", "20", "23"}));
}

TEST_F(Dialog, DuringTheTutorialAPurchaseClosesTheDialog) {
  // Step 5 is the last at which a purchase closes the dialog; at 6 it already stays open. The
  // store outlives every rebuilt drawer, so balance and level are set again on each pass.
  for (int step : {5, 6, 15}) {
    setBalance(BigNumber(100000));
    app.store.setInteger(GameData::rowLevelKey(0), 1);
    openDialog(step);
    confirm();
    EXPECT_EQ(level(0), 2) << step;
    EXPECT_EQ(dialog->isVisible(), step > 5) << step;
  }
}

TEST_F(Dialog, IsModalAndClosingNeverBuys) {
  setBalance(BigNumber(100000));
  openDialog();
  // The count starts again here, so taps made while opening the dialog cannot affect it.
  touchesBelow = 0;
  auto* list = app.find<platform::ListView>("levelList");

  // Inside the box but on no button: the list under it does not scroll.
  app.drag(screenCentre() + Vec2{0, -30}, screenCentre() + Vec2{0, 40});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FLOAT_EQ(list->scrolledDistance(), 0);

  // Outside the box: the dialog closes and the touch goes no further.
  const Vec2 outside{screenCentre().x, 60};
  app.tap(outside);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(touchesBelow, 0);
  app.tap(outside);
  EXPECT_EQ(touchesBelow, 1) << "with the dialog closed the touch reaches the screen below";

  // Just outside the 190 x 150 rectangle, even though that is on the drawn box.
  tapRowButton(0);
  // Half of 190 is 95, so 96 points from the centre is outside and closes the dialog, while 94 is
  // inside and leaves it open.
  app.tap(screenCentre() + Vec2{96, 0});
  EXPECT_FALSE(dialog->isVisible());
  tapRowButton(0);
  app.tap(screenCentre() + Vec2{94, 0});
  EXPECT_TRUE(dialog->isVisible());

  app.tap(centreOf(part("closeButton")));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(level(0), 0);
  EXPECT_EQ(balance(), BigNumber(100000));
}

TEST_F(Dialog, TheHandShowsOnlyWhenFilledAtTutorialStep4) {
  build();
  for (int step : {3, 4, 5}) {
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, step);
    dialog->setRowId(0, "15", GameData::LEVEL_DESC[0]);
    EXPECT_EQ(part("dialogHand")->isVisible(), step == 4) << step;
  }
  // The loop ended at step 5, which left the hand hidden. The dialog must be filled again at step
  // 4, as changing the stored step does not by itself bring the hand back.
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 4);
  dialog->setRowId(0, "15", GameData::LEVEL_DESC[0]);
  dialog->setVisible(true);
  // The handler is called directly so that the test can choose how the touch finishes.
  dialog->confirmClicked(nullptr, platform::TouchEventType::Canceled);
  EXPECT_TRUE(part("dialogHand")->isVisible()) << "only a touch that ends on the button counts";
  dialog->confirmClicked(nullptr, platform::TouchEventType::Ended);
  EXPECT_FALSE(part("dialogHand")->isVisible()) << "hidden even though nothing was bought";
}

TEST_F(Dialog, ShowsThePictureAndThePriceWithSeparators) {
  build();
  // The second argument picks the picture, counted from 0 where the file names count from 1: 3
  // gives level_closet_4.png. The separators go into the label alone, and costText keeps the plain
  // digits that can be read back as a number.
  dialog->setRowId(7, 3, "1777777", GameData::LEVEL_DESC[7]);
  EXPECT_EQ(dynamic_cast<platform::Label*>(part("costLabel"))->string(), "1,777,777");
  EXPECT_EQ(dynamic_cast<platform::Sprite*>(part("pictureSprite"))->frameName(), "level_closet_4.png");
  EXPECT_EQ(dialog->rowId(), 7);
  EXPECT_EQ(dialog->costText(), "1777777");
}

TEST_F(Dialog, TheRefusalDialogShowsWhyAndOnlyCloses) {
  build();
  auto created = CantLevelUpDialog::create();
  ASSERT_NE(created, nullptr);
  // The screen takes ownership and the plain pointer is kept for the checks. Order 5 puts the
  // dialog above the drawer, which was added at 0.
  CantLevelUpDialog* refusal = screen->addChild(std::move(created), 5);
  refusal->setRowId(2, "4000", "集滿10個棉花糖可解鎖", GameData::ITEM_DESC[6]);
  const auto text = [&](const char* name) { return dynamic_cast<platform::Label*>(refusal->findByName(name))->string(); };
  EXPECT_EQ(text("costLabel"), "4,000");
  EXPECT_EQ(text("messageLabel"), "集滿10個棉花糖可解鎖");
  EXPECT_EQ(text("descriptionLabel"), GameData::ITEM_DESC[6]);
  EXPECT_EQ(dynamic_cast<platform::Sprite*>(refusal->findByName("pictureSprite"))->frameName(), "level_closet_3.png");

  app.tap(screenCentre());
  EXPECT_TRUE(refusal->isVisible());
  EXPECT_TRUE(app.logged("done dialog"));
  EXPECT_EQ(touchesBelow, 0);
  app.tap(screenCentre() + Vec2{0, -76});
  EXPECT_FALSE(refusal->isVisible());
}

}  // namespace
