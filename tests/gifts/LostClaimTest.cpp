// A claim of today's gift whose reply the game never got: remembered in the
// save before it goes out, credited from a later records reply exactly once.
#include <string>

#include "GiftFixture.h"
#include "gifts/GiftBallDialog.h"

namespace {

using platform::BigNumber;

// Loses, delays or reorders the replies to a claim and checks that the day is credited once. The
// claims entry in the save carries the state: a tap writes the date as "sent", and whichever comes
// first, the claim's reply or a records reply naming that date, credits the gift and turns it to
// "done". Balances are in hundredths, so 50 balls on top of 100 give 100 + 50 * 100 = 5100, and a
// second credit would show as 10100. Calling build() again stands for a restart on the same save.
const std::string kTodaysIceCream = entry(12, kIceCream, 50);

class LostClaim : public GiftFixture {
 protected:
  bool answerMonth(const std::string& records) { return answer("records.json", R"({"data": [)" + records + "]}"); }
  bool answerTodaysIceCream() {
    // Carries the same score as the records entry, so the balance comes out equal whichever reply
    // credits the day.
    return answer("today_gift.json", R"({"data": {"add_score": 50, "gift": )" + kIceCream + "}}");
  }
  std::string claims() { return app.store.getString(GameData::KEY_GIFT_CLAIMS); }
  // Taps today's cell and loses the claim's reply.
  void claimAndLoseTheReply() {
    tapCell(11);
    // The reply fails after the request went out, so the game cannot tell whether the server took
    // the claim.
    ASSERT_TRUE(answer("today_gift.json", "", false));
  }
};

TEST_F(LostClaim, TheClaimIsInTheSaveBeforeItIsSent) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  // Counted after the screen is built, so that writes made during the start do not matter.
  const int transactions = app.store.savedTransactions();
  tapCell(11);
  ASSERT_TRUE(pendingStartsWith("today_gift.json"));
  EXPECT_EQ(claims(), "2026-01-12=sent");
  // One transaction marks the day as sent and leaves the balance alone; without that mark, a game
  // closed now would not know that a gift is owed.
  EXPECT_EQ(app.store.savedTransactions(), transactions + 1);
  EXPECT_EQ(balance(), BigNumber(100));

  // The credit and the day marked done are one change of the save.
  ASSERT_TRUE(answerTodaysIceCream());
  EXPECT_EQ(balance(), BigNumber(5100));
  EXPECT_EQ(claims(), "2026-01-12=done");
  EXPECT_EQ(app.store.savedTransactions(), transactions + 2);
  // Both keys must be in the same transaction. Saved apart, a stop between them could lose the
  // credit or allow it twice.
  EXPECT_TRUE(app.store.lastSavedKeys().count(GameData::KEY_TOTAL_BALL));
  EXPECT_TRUE(app.store.lastSavedKeys().count(GameData::KEY_GIFT_CLAIMS));
}

TEST_F(LostClaim, IsCreditedOnceFromTheRecordsOfTheNextStart) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  claimAndLoseTheReply();
  EXPECT_EQ(balance(), BigNumber(100));
  // A lost reply leaves today's cell locked, so the player can tap it again.
  EXPECT_EQ(cellPicture(11), "gift_today_lock.png");

  build();
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  EXPECT_EQ(balance(), BigNumber(5100));
  EXPECT_EQ(claims(), "2026-01-12=done");
  EXPECT_EQ(cellPicture(11), "gift_icon_ball.png");
  EXPECT_TRUE(gifts->giftBallDialog()->isVisible());
  EXPECT_TRUE(app.logged("the server recorded the claim of 2026-01-12"));

  // The same records again, in this run and the next, credit nothing more.
  gifts->updateMonthCal();
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  build();
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  EXPECT_EQ(balance(), BigNumber(5100));
}

TEST_F(LostClaim, ARefusalOfTheSecondClaimAsksForTheRecordsThatCreditTheFirst) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  claimAndLoseTheReply();
  tapCell(11);
  // This refusal does not say that the device is unknown, so it leads to the records and not to a
  // new identity.
  ASSERT_TRUE(answer("today_gift.json", R"({"response": "already claimed today"})"));
  EXPECT_FALSE(pendingStartsWith("new_device.json"));
  ASSERT_TRUE(pendingStartsWith("records.json?month_offset=0&udid=player-1"));
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  EXPECT_EQ(balance(), BigNumber(5100));
}

TEST_F(LostClaim, AReplyThatArrivesAfterTheRecordsCreditedTheDayCreditsNothingMore) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  tapCell(11);
  // Opens a records request while the claim is still waiting, which lets the two replies arrive in
  // the opposite order.
  gifts->updateMonthCal();
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  EXPECT_EQ(balance(), BigNumber(5100));
  ASSERT_TRUE(answerTodaysIceCream());
  EXPECT_EQ(balance(), BigNumber(5100));
}

TEST_F(LostClaim, ACreditedDayClaimedAgainFromAStaleMonthIsNotCreditedAgain) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  tapCell(11);
  gifts->updateMonthCal();  // sent before the claim reached the server, answered after it
  ASSERT_TRUE(answerTodaysIceCream());
  // The empty month locks the cell again although the day is already credited, which makes the
  // second tap possible.
  ASSERT_TRUE(answerMonth(""));
  ASSERT_EQ(cellPicture(11), "gift_today_lock.png");
  tapCell(11);
  ASSERT_TRUE(answer("today_gift.json", R"({"response": "already claimed today"})"));
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  EXPECT_EQ(balance(), BigNumber(5100));
  EXPECT_EQ(claims(), "2026-01-12=done");
}

TEST_F(LostClaim, RecordsOfOtherDaysLeaveItOwed) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  claimAndLoseTheReply();
  build();
  // Yesterday's ice cream, and the 12th of another month.
  ASSERT_TRUE(answerMonth(entry(11, kIceCream, 50) + R"(, {"date": "2025-12-12", "add_score": 50, "gift": )" +
                          kIceCream + "}"));
  EXPECT_EQ(balance(), BigNumber(100));
  EXPECT_EQ(claims(), "2026-01-12=sent");
  gifts->updateMonthCal();
  ASSERT_TRUE(answerMonth(kTodaysIceCream));
  EXPECT_EQ(balance(), BigNumber(5100));
}

class LostClaimOfNoIceCream : public LostClaim, public testing::WithParamInterface<std::string> {};

TEST_P(LostClaimOfNoIceCream, SettlesTheDayWithoutCredit) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  claimAndLoseTheReply();
  build();
  // The entry has a score of 50 even here. Were it credited without regard to the gift type, the
  // balance would be 5100.
  ASSERT_TRUE(answerMonth(entry(12, GetParam(), 50)));
  EXPECT_EQ(balance(), BigNumber(100));
  EXPECT_EQ(claims(), "2026-01-12=done");
  EXPECT_FALSE(app.logged("the server recorded the claim"));
}

// The parameters are JSON texts, and test names may hold only letters, digits and underscores,
// hence the names given by hand.
INSTANTIATE_TEST_SUITE_P(Gifts, LostClaimOfNoIceCream, testing::Values(coupon("/c.png"), std::string("null")),
                         [](const auto& test) { return std::string(test.param == "null" ? "NoGift" : "Coupon"); });

}  // namespace
