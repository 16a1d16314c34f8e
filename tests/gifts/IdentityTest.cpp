// The player's identity: replaced once when the server no longer knows it,
// and never taken, kept or sent when it is no short printable text.
#include <string>

#include "GiftFixture.h"

namespace {

// Follows the identity from the save or a new_device reply into the requests that carry it. Each
// test plays the server: it answers the open requests in turn, then looks at the save, the log and
// what is asked next. Answering an address together with its udid checks two things at once, that
// the request is open and which identity it names.
class Identity : public GiftFixture {};

TEST_F(Identity, AnIdentityTheServerDoesNotKnowIsReplacedOnceAndKeptInTheLog) {
  buildWithMonth("", "old-player");
  // Cells count from 0, so cell 11 is the 12th, the fixture's today.
  tapCell(11);
  ASSERT_TRUE(answer("today_gift.json", R"({"response": "unknown device"})"));
  ASSERT_TRUE(pendingStartsWith("new_device.json"));
  EXPECT_TRUE(app.logged("does not know identity \"old-player\""));
  ASSERT_TRUE(answer("new_device.json", R"({"data": {"udid": "new-player"}})"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "new-player");
  EXPECT_TRUE(app.logged("a new identity replaces \"old-player\""));
  ASSERT_TRUE(answer("records.json?month_offset=0&udid=new-player", R"({"data": []})"));

  // The new identity claims; a server that does not know it either gets no third one this run.
  setBalance(platform::BigNumber(0));
  tapCell(11);
  ASSERT_TRUE(answer("today_gift.json?udid=new-player", R"({"response": "unknown device"})"));
  EXPECT_FALSE(pendingStartsWith("new_device.json"));
  EXPECT_TRUE(app.logged("does not know identity \"new-player\" either"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "new-player");
}

TEST_F(Identity, AClaimWithoutIdentityThatTheServerRefusesAsksForOne) {
  build();
  // The failed reply leaves the player without an identity, and the claim further down goes out
  // with an empty udid.
  ASSERT_TRUE(answer("new_device.json", "", false));
  // Paging to the next month and back gets the current month asked for, whose records the claim
  // needs.
  app.tap(centreOf(app.find("nextMonth")));
  app.tap(centreOf(app.find("previousMonth")));
  ASSERT_TRUE(answer("records.json?month_offset=1", R"({"data": []})"));
  ASSERT_TRUE(answer("records.json?month_offset=0", R"({"data": []})"));
  tapCell(11);
  ASSERT_TRUE(answer("today_gift.json?udid=", R"({"response": "unknown device"})"));
  EXPECT_TRUE(pendingStartsWith("new_device.json"));
}

TEST_F(Identity, AHostileIdentityIsRefusedAndTheRequestCountsAsFailed) {
  build();
  ASSERT_TRUE(answer("new_device.json", R"({"data": {"udid": ")" + std::string(900 * 1024, 'x') + "\"}}"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "");
  // Records are asked for by identity, so a refused one must not set off that request.
  EXPECT_FALSE(pendingStartsWith("records.json"));
  // A short limit on every line shows that the long text was not copied into the log.
  for (const std::string& line : app.logLines()) EXPECT_LT(line.size(), 300u);
}

TEST_F(Identity, AStoredIdentityThatIsNoIdentityIsNeverSentAndANewOneIsAskedFor) {
  app.store.setString(GameData::KEY_UDID, std::string(900 * 1024, 'x'));
  build();
  EXPECT_TRUE(pendingStartsWith("new_device.json"));
  EXPECT_FALSE(pendingStartsWith("records.json"));
  // 900 * 1024 is 921600; the log gives the length in place of the text.
  EXPECT_TRUE(app.logged("the stored identity (921600 characters) is not one the game sends"));
  ASSERT_TRUE(answer("new_device.json", R"({"data": {"udid": "fresh"}})"));
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "fresh");
  EXPECT_TRUE(pendingStartsWith("records.json?month_offset=0&udid=fresh"));
  for (const std::string& line : app.logLines()) EXPECT_LT(line.size(), 300u);
}

}  // namespace
