/*
 * Checks the drawer's rows: which flavours are open, what a purchase changes in the store and
 * which price a row hands to the shared dialog. Many tests call a row's showDialog and
 * dialogCallback directly instead of tapping, so they can work with the drawer closed and name the
 * price themselves. A purchase takes the price from the balance, raises the level and adds to the
 * total rate, all held in the store. Balances are in hundredths of a ball, rates in tenths a
 * second.
 */
#include "tests/levels/DrawerFixture.h"

#include <set>
#include <vector>

#include "platform/core/Label.h"
#include "state/LevelEconomy.h"
#include "state/StoredLevel.h"
#include "state/Utils.h"

namespace {

using platform::BigNumber;

class Rows : public DrawerFixture {
 protected:
  bool locked(int flavour) { return app.find("row_" + std::to_string(flavour) + "_lock")->isVisible(); }
  platform::Node* button(int flavour) { return app.find("row_" + std::to_string(flavour) + "_button"); }
  std::string text(int flavour, const char* part) {
    return app.find<platform::Label>("row_" + std::to_string(flavour) + "_" + part)->string();
  }
};

TEST_F(Rows, AFlavourOpensOnlyOnceTheOneBeforeIsBought) {
  // Flavour 1 has levels although flavour 0 has none, which tells apart a lock that looks at its
  // own level from one that looks at the level before.
  app.store.setInteger(GameData::rowLevelKey(1), 5);
  build();
  EXPECT_FALSE(locked(0)) << "the first flavour is never locked";
  EXPECT_TRUE(button(0)->isVisible());
  EXPECT_EQ(text(0, "count"), "數量: 0");
  EXPECT_EQ(text(0, "rate"), "0.0/秒");
  EXPECT_TRUE(locked(1)) << "its own level does not open a flavour";
  EXPECT_FALSE(button(1)->isVisible());
  EXPECT_FALSE(locked(2)) << "the level of the flavour before does";
  for (int flavour = 3; flavour < GameData::FLAVOUR_COUNT; ++flavour) EXPECT_TRUE(locked(flavour)) << flavour;

  // A locked row's handler checks the hidden button too.
  drawer->row(1)->levelUp(nullptr, platform::TouchEventType::Ended);
  EXPECT_FALSE(dialog->isVisible());

  app.store.setInteger(GameData::rowLevelKey(0), 3);
  app.store.setInteger(GameData::toolLevelKey(0), 1);
  // The levels were written straight to the store, so the rows must be told to read them again
  // before their texts are checked.
  drawer->update_all_level_row();
  EXPECT_FALSE(locked(1));
  EXPECT_EQ(text(0, "count"), "數量: 3");
  EXPECT_EQ(text(0, "rate"), "0.6/秒") << "1 x 3 levels x 2";
  EXPECT_EQ(text(1, "count"), "數量: 5");
  EXPECT_EQ(text(1, "rate"), "2.5/秒");
}

TEST_F(Rows, ALevelAddsTheFlavoursProductionTimesItsToolFactor) {
  app.store.setInteger(GameData::rowLevelKey(1), 1);
  build();
  // Pairs of tool level and factor. Levels outside 1 to 3, here 0, 4 and -1, leave the production
  // as it is.
  const std::vector<std::pair<int, int>> factors{{0, 1}, {1, 2}, {2, 20}, {3, 200}, {4, 1}, {-1, 1}};
  for (const auto& [toolLevel, factor] : factors) {
    // Every pass buys a level and changes the balance and the total, so all of them are put back
    // first.
    app.store.setInteger(GameData::rowLevelKey(2), 2);
    app.store.setInteger(GameData::toolLevelKey(2), toolLevel);
    writeStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH, BigNumber(7));
    setBalance(BigNumber(1000000));
    drawer->row(2)->dialogCallback(1, 2, "400");
    // The total grows by one level's production, while the row shows that of all three levels.
    // With tool level 1 the gain is 20 x 2 = 40, so the total goes from 7 to 47 and the row reads
    // 12.0 a second.
    const BigNumber gain = GameData::level_init_birth[2] * factor;
    EXPECT_EQ(readStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH), gain + 7) << "tool level " << toolLevel;
    EXPECT_EQ(level(2), 3);
    EXPECT_EQ(balance(), BigNumber(1000000 - 40000));
    EXPECT_EQ(text(2, "rate"), Utils::rateText(gain * 3)) << "tool level " << toolLevel;
  }
}

TEST_F(Rows, APurchaseIsSavedAsOneChange) {
  build();
  setBalance(BigNumber(100000));
  // Counted after the balance is set, so that saving it is not taken for part of the purchase.
  const int before = app.store.savedTransactions();
  drawer->row(0)->dialogCallback(1, 0, "15");
  EXPECT_EQ(app.store.savedTransactions(), before + 1);
  // The charge, the level and the rate belong in the same transaction; saved apart, an
  // interruption could leave a player charged without the level.
  const std::set<std::string, std::less<>> keys{GameData::KEY_TOTAL_BALL, GameData::rowLevelKey(0),
                                                GameData::KEY_TOTAL_BIRTH};
  for (const auto& key : keys) EXPECT_TRUE(app.store.lastSavedKeys().contains(key)) << key;
}

TEST_F(Rows, OnlyAFirstPurchaseOpensTheNextFlavourWithASound) {
  setBalance(BigNumber(100000000));
  build();
  drawer->row(0)->dialogCallback(1, 0, "15");
  EXPECT_FALSE(locked(1));
  EXPECT_EQ(played("Audio/new_level.wav"), 1u);
  drawer->row(0)->dialogCallback(1, 0, "17");
  EXPECT_EQ(played("Audio/new_level.wav"), 1u) << "a second level is not a first purchase";
  EXPECT_EQ(level(0), 2);
}

TEST_F(Rows, TheLastFlavoursFirstPurchaseOpensNothing) {
  // Flavour 13 is the last and opens through flavour 12's level. There is no row after it to
  // unlock, so its first purchase must not look for one.
  app.store.setInteger(GameData::rowLevelKey(12), 1);
  setBalance(GameData::level_init_cost[13] * 100);
  build();
  drawer->row(13)->dialogCallback(1, 13, GameData::level_init_cost[13].toString());
  EXPECT_EQ(level(13), 1);
  EXPECT_EQ(balance(), BigNumber(0));
  EXPECT_EQ(played("Audio/new_level.wav"), 0u);
}

TEST_F(Rows, ARefusedPurchaseKeepsTheDialogsPrice) {
  setBalance(BigNumber(1499));
  build();
  // Fills the dialog with the first level's price, so the check at the end can tell whether the
  // refusal moved it on to 17.
  drawer->row(0)->showDialog();
  drawer->row(0)->dialogCallback(1, 0, "15");
  EXPECT_EQ(level(0), 0);
  EXPECT_EQ(balance(), BigNumber(1499));
  EXPECT_EQ(dialog->costText(), "15") << "nothing was bought, so the price stays that of the first level";
}

TEST_F(Rows, AButtonTapOpensTheDialogWithTheNextLevelsPrice) {
  app.store.setInteger(GameData::rowLevelKey(0), 2);
  app.store.setInteger(GameData::rowLevelKey(1), 7);
  build();
  tapHandle();
  for (int flavour : {0, 1}) {
    tapRowButton(flavour);
    ASSERT_TRUE(dialog->isVisible()) << flavour;
    EXPECT_EQ(dialog->rowId(), flavour);
    EXPECT_EQ(dialog->costText(), level_economy::levelPrice(GameData::level_init_cost[flavour], level(flavour)).toString());
    EXPECT_EQ(dynamic_cast<platform::Label*>(part("descriptionLabel"))->string(), GameData::LEVEL_DESC[flavour]);
    // An open dialog would keep the next row's button from getting its tap.
    dialog->setVisible(false);
  }
}

TEST_F(Rows, TapsAfterPurchasesAndEditedLevelsShowTheExactPrice) {
  app.store.setInteger(GameData::rowLevelKey(12), 1);
  app.store.setInteger(GameData::rowLevelKey(13), 1000);
  build();
  const BigNumber& first = GameData::level_init_cost[13];
  // Bought levels one after another, then a save whose level went back, then far ahead.
  for (int purchase = 0; purchase < 30; ++purchase) {
    // Showing the dialog again before each purchase prices it from the stored level, so the slower
    // prices of a dialog left open do not come in.
    drawer->row(13)->showDialog();
    const BigNumber price = level_economy::levelPrice(first, level(13));
    ASSERT_EQ(dialog->costText(), price.toString()) << "level " << level(13);
    // The balance is exactly the price, so ending at 0 shows that the charge matched the text in
    // the dialog.
    setBalance(price * 100);
    drawer->row(13)->dialogCallback(1, 13, dialog->costText());
    ASSERT_EQ(level(13), 1001 + purchase);
    ASSERT_EQ(balance(), BigNumber(0));
  }
  // The purchases ended at level 1030. From there the levels go back a little, up to the highest
  // one allowed and down to the start, so a price remembered from the last call cannot pass for
  // the right one.
  for (int edited : {990, HIGHEST_FLAVOUR_LEVEL, 0}) {
    app.store.setInteger(GameData::rowLevelKey(13), edited);
    drawer->row(13)->showDialog();
    EXPECT_EQ(dialog->costText(), level_economy::levelPrice(first, edited).toString()) << "level " << edited;
  }
}

TEST_F(Rows, ALevelNoPlayCanReachReadsAsNoneAndItsRowStillBuys) {
  build();
  for (const char* edited : {"1000000", "2147483647"}) {
    // Written as text, the way an edited save would hold it. The second value is the largest
    // 32-bit integer, where adding one level would overflow if it were taken as it stands.
    app.store.setString(GameData::rowLevelKey(0), edited);
    setBalance(BigNumber(100000));
    drawer->update_all_level_row();
    EXPECT_EQ(text(0, "count"), "數量: 0") << edited;
    drawer->row(0)->showDialog();
    EXPECT_EQ(dialog->costText(), "15") << "the first level's price, worked out at once";
    drawer->row(0)->dialogCallback(1, 0, "15");
    EXPECT_EQ(level(0), 1) << "bought from level 0, without running past the largest integer";
    EXPECT_EQ(balance(), BigNumber(100000 - 1500));
  }
}

}  // namespace
