// The gift calendar against the fake HTTP client: first start, the month,
// the claim and its credit, the arrows, the banner.
#include <string>

#include "GiftFixture.h"
#include "gifts/GiftBallDialog.h"
#include "gifts/GiftDialog.h"
#include "gifts/NoGiftDialog.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Touch.h"

namespace {

using platform::BigNumber;

class Calendar : public GiftFixture {};

TEST_F(Calendar, FirstStartAsksForTheBannerAndAnIdentityThenThisMonth) {
  build();
  // The whole list is compared: the month must not be asked for yet, as its address carries the
  // identity still to come.
  EXPECT_EQ(pending(), (std::vector<std::string>{std::string(kSite) + "/api/v1/ads.json",
                                                 std::string(kSite) + "/api/v1/new_device.json"}));
  // The identity holds a blank and an ampersand on purpose. It is stored as received but sent as
  // p%201%26x; a bare & would end the udid parameter and start another.
  ASSERT_TRUE(answer("new_device.json", R"({"data": {"udid": "p 1&x"}})"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "p 1&x");
  EXPECT_TRUE(pendingStartsWith("records.json?month_offset=0&udid=p%201%26x"));
}

// The request succeeds but carries no identity. Nothing is stored, and the month is asked for with
// an empty udid, unlike after a failed request, which the next case covers.
TEST_F(Calendar, AnIdentityReplyWithoutIdentityStillAsksForTheMonth) {
  build();
  ASSERT_TRUE(answer("new_device.json", R"({"data": null})"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "");
  EXPECT_TRUE(pendingStartsWith("records.json?month_offset=0&udid="));
}

TEST_F(Calendar, AFailedIdentityRequestSendsNothingMoreUntilAnArrowIsTapped) {
  build();
  // The false makes the request itself fail. No month follows on its own, but the arrow still
  // works and asks for offset 1 with an empty udid.
  ASSERT_TRUE(answer("new_device.json", "", false));
  EXPECT_FALSE(pendingStartsWith("records.json"));
  app.tap(centreOf(app.find("nextMonth")));
  EXPECT_TRUE(pendingStartsWith("records.json?month_offset=1&udid="));
}

TEST_F(Calendar, AStoredIdentityAsksForTheMonthAtOnce) {
  // Stored before build(), because the choice between asking for an identity and asking for the
  // month is made as the screen starts.
  app.store.setString(GameData::KEY_UDID, "known");
  build();
  EXPECT_FALSE(pendingStartsWith("new_device.json"));
  EXPECT_TRUE(pendingStartsWith("records.json?month_offset=0&udid=known"));
}

TEST_F(Calendar, BeforeAnyReplyTheCellsAreLockedAndDisabled) {
  build();
  for (int index = 0; index < kCalendarDays; ++index) {
    // Locked cells alternate between two pictures by index: cell 0 shows gift_lock_0.png, cell 1
    // gift_lock_1.png. Cells count from 0, so day n is cell n - 1 throughout these cases.
    EXPECT_EQ(cellPicture(index), "gift_lock_" + std::to_string(index % 2) + ".png") << index;
    EXPECT_FALSE(gifts->dayButton(index)->isEnabled()) << index;
  }
  EXPECT_EQ(title(), "");
  // Day 1 top left, day 5 top right, day 30 bottom right.
  EXPECT_LT(centreOf(gifts->dayButton(0)).x, centreOf(gifts->dayButton(4)).x);
  // Five cells make a row, so cells 0 and 4 share a height, while cell 29 ends the last row in the
  // same column as cell 4. The y axis points up, so a lower row has the smaller y.
  EXPECT_FLOAT_EQ(centreOf(gifts->dayButton(0)).y, centreOf(gifts->dayButton(4)).y);
  EXPECT_GT(centreOf(gifts->dayButton(4)).y, centreOf(gifts->dayButton(29)).y);
  EXPECT_FLOAT_EQ(centreOf(gifts->dayButton(4)).x, centreOf(gifts->dayButton(29)).x);
}

TEST_F(Calendar, TheMonthShowsEachRecordAndToday) {
  // A kind the calendar does not know still counts as a record: day 5 shows the open picture, like
  // day 1, whose gift is null.
  const std::string unknownKind = R"({"image_url": "", "description": "", "gift_type": "ticket"})";
  buildWithMonth(entry(1, "null") + "," + entry(3, kIceCream, 5) + "," + entry(4, coupon("/c.png")) + "," +
                 entry(5, unknownKind));
  EXPECT_EQ(title(), "2026/01");
  EXPECT_EQ(cellPicture(0), "gift_icon_open.png");
  // Day 2 has no record and keeps its lock. Today is the 12th, so cell 11 has the picture for
  // today, and once the month has arrived every cell can be tapped, even the empty ones.
  EXPECT_EQ(cellPicture(1), "gift_lock_1.png");
  EXPECT_EQ(cellPicture(2), "gift_icon_ball.png");
  EXPECT_EQ(cellPicture(3), "gift_icon_coupon.png");
  EXPECT_EQ(cellPicture(4), "gift_icon_open.png");
  EXPECT_EQ(cellPicture(11), "gift_today_lock.png");
  for (int index = 0; index < kCalendarDays; ++index) EXPECT_TRUE(gifts->dayButton(index)->isEnabled()) << index;
}

TEST_F(Calendar, ClaimingTodaysIceCreamCreditsItOnce) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  tapCell(11);
  EXPECT_TRUE(pendingStartsWith("today_gift.json?udid=player-1"));
  ASSERT_TRUE(answer("today_gift.json", R"({"data": {"add_score": 50, "gift": )" + kIceCream + "}}"));
  // A score is worth a hundred times its number: 50 adds 5000 to the 100 already there. The dialog
  // shows the plain 50.
  EXPECT_EQ(balance(), BigNumber(5100));
  EXPECT_TRUE(gifts->giftBallDialog()->isVisible());
  EXPECT_EQ(app.find<platform::Label>("ballCountLabel")->string(), "50粒");
  EXPECT_EQ(cellPicture(11), "gift_icon_ball.png");
  EXPECT_TRUE(app.logged("gift type: 1"));

  // Shown again, credited never again.
  gifts->giftBallDialog()->setVisible(false);
  // Counting the requests before the second tap shows that the dialog opens from the stored
  // record, without asking the server again.
  const std::size_t requests = app.http.requests.size();
  tapCell(11);
  EXPECT_TRUE(gifts->giftBallDialog()->isVisible());
  EXPECT_EQ(app.http.requests.size(), requests);
  EXPECT_EQ(balance(), BigNumber(5100));
}

TEST_F(Calendar, ARefusedClaimChangesNothingAndCanBeTriedAgain) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  tapCell(11);
  // The reply arrives but has no "data", so no record is stored for the day. That is why cell 11
  // stays locked and a second tap sends the claim once more.
  ASSERT_TRUE(answer("today_gift.json", R"({"response": "claimed already"})"));
  EXPECT_EQ(balance(), BigNumber(100));
  EXPECT_FALSE(gifts->dayGifts()[11]);
  EXPECT_EQ(cellPicture(11), "gift_today_lock.png");
  EXPECT_FALSE(gifts->giftBallDialog()->isVisible());
  tapCell(11);
  EXPECT_TRUE(pendingStartsWith("today_gift.json"));
}

class OutOfRangeGift : public GiftFixture, public testing::WithParamInterface<int> {};

// The day is still recorded and its picture changes; the balance alone is left out, and a log line
// says so.
TEST_P(OutOfRangeGift, IsShownButNotCredited) {
  setBalance(BigNumber(100));
  buildWithMonth("");
  tapCell(11);
  ASSERT_TRUE(answer("today_gift.json",
                     R"({"data": {"add_score": )" + std::to_string(GetParam()) + R"(, "gift": )" + kIceCream + "}}"));
  EXPECT_EQ(balance(), BigNumber(100));
  EXPECT_EQ(cellPicture(11), "gift_icon_ball.png");
  EXPECT_TRUE(app.logged("nothing credited"));
}

// Below zero, and the first whose hundredths pass a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Scores, OutOfRangeGift, testing::Values(-5, 21474837),
                         [](const auto& test) { return test.param < 0 ? std::string("Negative") : std::string("TooLarge"); });

TEST_F(Calendar, TheLargestGiftIsCreditedWhole) {
  buildWithMonth("");
  tapCell(11);
  ASSERT_TRUE(answer("today_gift.json", R"({"data": {"add_score": 21474836, "gift": )" + kIceCream + "}}"));
  // The last score that fits: 21474836 times 100 is 2147483600, just under the 32-bit limit of
  // 2147483647. One more would give 2147483700, the TooLarge case above.
  EXPECT_EQ(balance(), BigNumber(2147483600));
}

TEST_F(Calendar, OtherDaysAndOtherMonthsClaimNothing) {
  buildWithMonth(entry(2, "null"));
  const std::size_t requests = app.http.requests.size();
  tapCell(5);  // an empty day before today
  tapCell(20);  // an empty day after today
  tapCell(1);  // a day with a record: its dialog
  // A null gift is a record too, so day 2 opens the dialog for no gift instead of sending a claim.
  EXPECT_TRUE(gifts->noGiftDialog()->isVisible());
  EXPECT_EQ(app.http.requests.size(), requests);

  app.tap(centreOf(app.find("nextMonth")));
  ASSERT_TRUE(answer("records.json?month_offset=1", R"({"data": []})"));
  EXPECT_EQ(title(), "2026/02");
  for (int index = 0; index < kCalendarDays; ++index) EXPECT_NE(cellPicture(index), "gift_today_lock.png") << index;
  // Cell 11 was today in January. In February the same cell is an ordinary day, and tapping it
  // must not claim January's gift.
  tapCell(11);
  EXPECT_FALSE(pendingStartsWith("today_gift.json"));
}

TEST_F(Calendar, OnThe31stNoCellIsTodayAndNothingCanBeClaimed) {
  // The grid has 30 cells, so the 31st has none. Today must not slip to the last cell: tapping day
  // 30 claims nothing.
  setDate(2026, 1, 31);
  buildWithMonth("");
  for (int index = 0; index < kCalendarDays; ++index) EXPECT_NE(cellPicture(index), "gift_today_lock.png") << index;
  tapCell(29);
  EXPECT_FALSE(pendingStartsWith("today_gift.json"));
}

TEST_F(Calendar, ArrowsStepMonthsAcrossAYearEndAndTheLastReplyIsShown) {
  buildWithMonth("");
  // The offset moves with each tap, without waiting for a reply, so three quick taps leave three
  // requests open, for -1, -2 and -3.
  for (int tap = 0; tap < 3; ++tap) app.tap(centreOf(app.find("previousMonth")));
  EXPECT_EQ(gifts->monthOffset(), -3);
  EXPECT_EQ(title(), "2026/01");  // the title waits for the reply
  for (int offset = -1; offset >= -3; --offset) {
    EXPECT_TRUE(pendingStartsWith("records.json?month_offset=" + std::to_string(offset) + "&udid=player-1")) << offset;
  }
  // Three months before January 2026 is October 2025, so the year has to step back with the month.
  ASSERT_TRUE(answer("records.json?month_offset=-3", R"({"data": [)" + entry(4, "null") + "]}"));
  EXPECT_EQ(title(), "2025/10");
  EXPECT_EQ(cellPicture(3), "gift_icon_open.png");
  // A late reply for another month replaces the table under the latest title.
  ASSERT_TRUE(answer("records.json?month_offset=-1", R"({"data": []})"));
  // The title follows the current offset, not the month the reply was for, while the days are
  // replaced by whatever arrives. The empty reply for -1 therefore clears day 4 under October's
  // title.
  EXPECT_EQ(title(), "2025/10");
  EXPECT_FALSE(gifts->dayGifts()[3]);
}

TEST_F(Calendar, TheNextMonthOfDecemberIsJanuary) {
  // Month 12 plus one must become month 1 of the next year, not month 13.
  setDate(2025, 12, 2);
  buildWithMonth("");
  EXPECT_EQ(title(), "2025/12");
  app.tap(centreOf(app.find("nextMonth")));
  ASSERT_TRUE(answer("records.json?month_offset=1", R"({"data": []})"));
  EXPECT_EQ(title(), "2026/01");
}

TEST_F(Calendar, AFailedMonthKeepsTheMonthShown) {
  buildWithMonth(entry(2, "null"));
  app.tap(centreOf(app.find("nextMonth")));
  ASSERT_TRUE(answer("records.json", "", false));
  EXPECT_EQ(title(), "2026/01");
  EXPECT_EQ(cellPicture(1), "gift_icon_open.png");
  // The offset has already moved to 1 although January is still shown, so the title and the offset
  // differ until a reply succeeds.
  EXPECT_EQ(gifts->monthOffset(), 1);
}

TEST_F(Calendar, ACouponClaimOpensItsDialogAndFetchesItsPicture) {
  buildWithMonth("");
  tapCell(11);
  // This reply has no add_score, as a coupon brings none. The picture's address is a path, and the
  // request expected below joins it to the gift server's address.
  ASSERT_TRUE(answer("today_gift.json", R"({"data": {"gift": )" + coupon("/pictures/c.png", "one free cone") + "}}"));
  EXPECT_TRUE(gifts->giftDialog()->isVisible());
  EXPECT_EQ(gifts->giftDialog()->descriptionLabel()->string(), "one free cone");
  EXPECT_EQ(cellPicture(11), "gift_icon_coupon.png");
  ASSERT_TRUE(answerPicture(std::string(kSite) + "/pictures/c.png", pngHeader(400, 200)));
  EXPECT_TRUE(gifts->giftDialog()->couponSprite()->hasPicture());
}

TEST_F(Calendar, AHostileCouponPathIsNotFetched) {
  // Two leading slashes make the rest a host name under the URL rules, so this is not a path on
  // the gift server. The dialog still opens, but no request may go to that host.
  buildWithMonth(entry(3, coupon("//evil.example/c.png")));
  tapCell(2);
  EXPECT_TRUE(gifts->giftDialog()->isVisible());
  for (const std::string& url : pending()) EXPECT_EQ(url.find("evil"), std::string::npos) << url;
}

TEST_F(Calendar, WithoutAServerNothingIsAskedAndOneLineSaysSo) {
  // Forgotten before build(), so neither the first requests nor the arrow's has a server to go to.
  Utils::forgetServer();
  build();
  EXPECT_TRUE(app.http.requests.empty());
  app.tap(centreOf(app.find("previousMonth")));
  EXPECT_TRUE(app.http.requests.empty());
  EXPECT_TRUE(app.logged("no gift server is set"));
  EXPECT_EQ(title(), "");
}

TEST_F(Calendar, RepliesAfterTheScreenIsGoneAreDropped) {
  build();
  app.stage().replaceScene(platform::Scene::create());
  // The step lets the change of scene take effect before the reply comes. The answer still finds
  // its open request, but the identity must not be stored for a screen that is gone.
  app.step();
  EXPECT_TRUE(answer("new_device.json", R"({"data": {"udid": "late"}})"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "");
}

class Banner : public GiftFixture {
 protected:
  // Each case starts with the banner's link and address known and its picture still to be
  // answered, so the case decides which picture arrives or whether it fails.
  void SetUp() override {
    buildWithMonth("");
    ASSERT_TRUE(answer("ads.json", R"({"data": [{"image_url": "https://cdn.example/b.png", "reflink": "https://shop.example/"}]})"));
  }
  platform::Sprite* banner() { return app.find<platform::Sprite>("bannerSprite"); }
};

TEST_F(Banner, ThePictureStandsOnTheDateBarAtTheBannerHeight) {
  EXPECT_EQ(gifts->bannerLink(), "https://shop.example/");
  ASSERT_TRUE(answerPicture("https://cdn.example/b.png", pngHeader(300, 150)));
  ASSERT_TRUE(banner()->hasPicture());
  const platform::Rect box = banner()->worldBoundingBox();
  // The picture is 300 x 150, twice as wide as high, so scaling it to the banner's height gives
  // twice that height in width.
  EXPECT_NEAR(box.size.height, static_cast<float>(gifts->bannerHeight()), 0.01f);
  EXPECT_NEAR(box.size.width, 2.0f * static_cast<float>(gifts->bannerHeight()), 0.01f);
  EXPECT_NEAR(box.minY(), app.find("dateBar")->worldBoundingBox().maxY(), 0.01f);
}

TEST_F(Banner, AWideBannerIsScaledToTheContainersWidthAndCentred) {
  // At 900 x 300 the width is the tighter limit: the picture takes the container's width less 20,
  // and a third of that as its height, which must still fit the banner's room.
  ASSERT_TRUE(answerPicture("https://cdn.example/b.png", pngHeader(900, 300)));
  const platform::Rect box = banner()->worldBoundingBox();
  const platform::Rect container = app.find("giftContainer")->worldBoundingBox();
  EXPECT_NEAR(box.size.width, container.size.width - 20, 0.01f);
  EXPECT_NEAR(box.size.height, box.size.width / 3, 0.01f) << "evenly";
  EXPECT_LE(box.size.height, static_cast<float>(gifts->bannerHeight()));
  EXPECT_NEAR(box.midX(), container.midX(), 0.01f);
  EXPECT_NEAR(box.minY(), app.find("dateBar")->worldBoundingBox().maxY(), 0.01f);
}

TEST_F(Banner, ATouchOnThePictureOpensTheLinkOnlyWhileTheScreenIsShown) {
  ASSERT_TRUE(answerPicture("https://cdn.example/b.png", pngHeader(300, 150)));
  const platform::Rect box = banner()->worldBoundingBox();
  app.tap({box.midX(), box.midY()});
  EXPECT_EQ(app.urlOpener.opened, std::vector<std::string>{"https://shop.example/"});
  // Both taps land five points outside the picture, one to the right and one below. The count
  // staying at 1 shows that the touch area ends with the picture.
  app.tap({box.maxX() + 5, box.midY()});
  app.tap({box.midX(), box.minY() - 5});
  EXPECT_EQ(app.urlOpener.opened.size(), 1u);
  gifts->setVisible(false);
  // The same point that opened the link before, now with the screen hidden.
  app.tap({box.midX(), box.midY()});
  EXPECT_EQ(app.urlOpener.opened.size(), 1u);
}

TEST_F(Banner, AFailedPictureLeavesTheLinkSetAndTheBannerEmpty) {
  ASSERT_TRUE(answerPicture("https://cdn.example/b.png", "", false));
  EXPECT_EQ(gifts->bannerLink(), "https://shop.example/");
  EXPECT_FALSE(banner()->hasPicture());
  // A tap 30 above the middle of the date bar, about where the picture would stand. The link is
  // set, but without a picture there is nothing to touch.
  app.tap(centreOf(app.find("dateBar")) + platform::Vec2{0, 30});
  EXPECT_TRUE(app.urlOpener.opened.empty());
}

TEST_F(Banner, BytesThatAreNoPictureLeaveTheBannerEmptyWithOneLine) {
  // The request succeeds here, so the bytes themselves have to be found unusable, unlike the
  // failed request above.
  ASSERT_TRUE(answerPicture("https://cdn.example/b.png", "<html>not a picture</html>"));
  EXPECT_FALSE(banner()->hasPicture());
  int lines = 0;
  for (const std::string& line : app.logLines()) lines += line.find("is not a picture") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(GiftFixture, WithNoRoomAboveTheCalendarTheBannerIsNotShown) {
  // A 480 x 800 screen lays out in its own pixels with art at 1 / 0.6 of its size.
  app.stage().setContentScaleFactor(0.6f);
  app.store.setString(GameData::KEY_UDID, "p");
  build();
  // The case rests on this: if the layout left room for the banner, the checks below would say
  // nothing about a lack of it.
  ASSERT_LE(gifts->bannerHeight(), 0);
  ASSERT_TRUE(answer("ads.json", R"({"data": [{"image_url": "https://cdn.example/b.png", "reflink": "https://a.example"}]})"));
  ASSERT_TRUE(answerPicture("https://cdn.example/b.png", pngHeader(300, 150)));
  EXPECT_FALSE(app.find<platform::Sprite>("bannerSprite")->hasPicture());
  EXPECT_TRUE(app.logged("no room for the banner"));
}

TEST_F(GiftFixture, ABannerOfAnotherSchemeIsNeitherFetchedNorOpened) {
  app.store.setString(GameData::KEY_UDID, "p");
  build();
  ASSERT_TRUE(answer("ads.json", R"({"data": [{"image_url": "file:///etc/passwd", "reflink": "https://a.example"}]})"));
  for (const std::string& url : pending()) EXPECT_EQ(url.find("file:"), std::string::npos) << url;
  // The link itself is an ordinary https address, yet it stays empty too: a picture address of
  // another scheme drops the whole banner.
  EXPECT_EQ(gifts->bannerLink(), "");
}

}  // namespace
