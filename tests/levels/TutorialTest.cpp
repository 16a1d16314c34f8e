/*
 * Walks the drawer through the tutorial. Each test builds it at a given step, taps or buys, then
 * reads back the step and what is shown. The step decides what happens: 2 keeps the drawer shut, 3
 * shows a page whose confirm button leads to 4, the first purchase at 4 leads to 5, and a first
 * purchase at 12 can lead to 13.
 */
#include "tests/levels/DrawerFixture.h"

#include "platform/widgets/MenuItem.h"

namespace {

class DrawerTutorial : public DrawerFixture {
 protected:
  platform::Node* node(const char* name) { return app.find(name); }
  std::string handlePicture() { return app.find<platform::MenuItem>("drawerHandle")->shownPictureName(); }
};

TEST_F(DrawerTutorial, TheHandleIsLockedUntilStep3) {
  build(2);
  EXPECT_EQ(handlePicture(), "btn_drawer_dis.png");
  tapHandle();
  EXPECT_FLOAT_EQ(drawer->position().x, 0);
  drawer->unlockDrawer();
  EXPECT_EQ(handlePicture(), "btn_drawer_nor.png");
  tapHandle();
  EXPECT_FLOAT_EQ(drawer->position().x, 0) << "the step, not the picture, decides";
}

TEST_F(DrawerTutorial, Step3ShowsItsPageAndConfirmingPointsAtTheFirstFlavour) {
  build(3);
  tapHandle();
  EXPECT_EQ(handlePicture(), "btn_drawer_nor.png");
  EXPECT_TRUE(node("tut_page_3.png")->isVisible());
  EXPECT_FLOAT_EQ(drawer->position().x, drawer->openX());
  tapRowButton(0);
  EXPECT_FALSE(dialog->isVisible()) << "nothing is for sale yet";

  app.tap(centreOf(node("drawerTutConfirmButton")));
  EXPECT_EQ(step(), 4);
  EXPECT_TRUE(app.logged("level layer...............tut step: 3"));
  EXPECT_FALSE(node("tut_page_3.png")->isVisible());
  EXPECT_FALSE(node("drawerTutConfirmButton")->isVisible());
  EXPECT_TRUE(node("drawerHand")->isVisible());
}

TEST_F(DrawerTutorial, TheFirstPurchaseAtStep4ClosesDrawerAndDialog) {
  setBalance(platform::BigNumber(1500));
  build(4);
  tapHandle();
  EXPECT_TRUE(node("drawerHand")->isVisible());
  tapRowButton(0);
  EXPECT_FALSE(node("drawerHand")->isVisible());
  EXPECT_TRUE(part("dialogHand")->isVisible());
  confirm();
  EXPECT_EQ(level(0), 1);
  EXPECT_EQ(step(), 5);
  EXPECT_FALSE(dialog->isVisible());
  // The dialog is hidden at once, but the drawer gets time to slide back before its position is
  // read.
  app.run(0.4f);
  EXPECT_FLOAT_EQ(drawer->position().x, 0);
  EXPECT_FALSE(app.find("row_1_lock")->isVisible());
}

TEST_F(DrawerTutorial, AtStep12AFirstPurchaseWithTheSecondFlavourBoughtShowsTheLastPage) {
  app.store.setInteger(GameData::rowLevelKey(0), 1);
  app.store.setInteger(GameData::rowLevelKey(1), 1);
  setBalance(platform::BigNumber(100000));
  build(12);
  int lastPagesShown = 0;
  // Counts the calls the drawer makes to the game for the last page.
  drawer->setGame({[&lastPagesShown] { ++lastPagesShown; }});
  drawer->row(1)->dialogCallback(1, 1, "115");
  EXPECT_EQ(step(), 12) << "a second level is no first purchase";
  EXPECT_EQ(lastPagesShown, 0);
  // Flavour 2 had no levels, so this is a first purchase, and flavour 1 is already bought: the
  // step moves on and the page is asked for once.
  drawer->row(2)->dialogCallback(1, 2, "400");
  EXPECT_EQ(step(), 13);
  EXPECT_EQ(lastPagesShown, 1);
}

}  // namespace
