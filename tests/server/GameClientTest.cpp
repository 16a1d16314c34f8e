// The game's gift screen, on its real HTTP client, against the real
// glacimo-server over 127.0.0.1: first start, records, a claim, a second
// claim refused, the month arrows, an identity the server no longer knows,
// and a claim whose reply the game never handled.
#ifdef GLACIMO_WITH_GAME_CLIENT
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <thread>

#include "PictureFiles.h"
#include "ServerProcess.h"
#include "gifts/GiftBallDialog.h"
#include "gifts/GiftProtocol.h"
#include "platform/sdl/CurlHttpClient.h"
#include "platform/services/Services.h"
#include "server/Identity.h"
#include "tests/gifts/GiftFixture.h"
#include "tests/platform/TempFolder.h"

namespace {

// A time zone for the server's calendar and the game's clock, and its offset
// from UTC: one where today is not the 31st, which has no cell to claim on.
struct CalendarZone {
  const char* name;
  long offsetSeconds;
};

CalendarZone zoneWithoutThe31st() {
  const std::time_t now = std::time(nullptr);
  for (const CalendarZone zone : {CalendarZone{"UTC", 0}, CalendarZone{"Etc/GMT+12", -12 * 3600},
                                  CalendarZone{"Etc/GMT-14", 14 * 3600}}) {
    const std::time_t local = now + zone.offsetSeconds;
    std::tm date{};
    gmtime_r(&local, &date);
    // A minute clear of midnight, so the day does not change during the test.
    const int second = date.tm_hour * 3600 + date.tm_min * 60 + date.tm_sec;
    if (date.tm_mday != 31 && second > 60 && second < 86400 - 120) return zone;
  }
  return {"UTC", 0};
}

class GameAgainstServer : public GiftFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "pictures" / "banner.png", pngHeader(460, 220));
    writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 50},
      "banner": {"picture": "banner.png", "link": "https://example.com/"}})");
    startServer("gifts.db");
    platform::ServiceSet overCurl = platform::services().installed();
    overCurl.http = &curl_;
    overCurl_.emplace(overCurl);
    app.clock.now = localNow();
  }
  void TearDown() override { overCurl_.reset(); }

  // Starts the server on database (in the test's folder), stopping any started before, and points the game at it.
  void startServer(const std::string& database) {
    server_.reset();
    std::filesystem::remove(folder_.path() / "ready");
    // The same zone on both sides: the test clock reads local time in UTC, shifted by the zone's offset.
    server_ = std::make_unique<ServerProcess>(
        folder_.path(), std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", database, "--ready-file",
                                                 "ready", "--time-zone", zone_.name});
    const std::string address = server_->waitUntilReady(folder_.path() / "ready");
    ASSERT_FALSE(address.empty());
    ASSERT_TRUE(Utils::setServer("http://" + address));
  }
  // The time now, shifted so that reading it as UTC gives the zone's local time.
  std::time_t localNow() const { return std::time(nullptr) + zone_.offsetSeconds; }
  // The cell of today's date.
  int todaysCell() const {
    const std::time_t now = localNow();
    std::tm today{};
    gmtime_r(&now, &today);
    return today.tm_mday - 1;
  }
  // Starts the game on the save and waits until its first month is shown.
  void startAndShowTheMonth() {
    build();
    ASSERT_TRUE(pumpUntil([this] { return !title().empty(); })) << server_->log();
    settle();
  }

  // Delivers replies and runs frames until done() holds; false after 10 s.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      curl_.pollCompletions();
      app.step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Waits until every request sent so far has been answered and delivered.
  void settle() {
    EXPECT_TRUE(pumpUntil([this] { return curl_.outstanding() == 0; }));
  }

  static int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  std::string monthTitle(int monthsFromNow) const {
    const std::time_t now = localNow();
    std::tm date{};
    gmtime_r(&now, &date);
    int months = (date.tm_year + 1900) * 12 + date.tm_mon + monthsFromNow;
    char title[16];
    std::snprintf(title, sizeof title, "%d/%02d", months / 12, months % 12 + 1);
    return title;
  }

  const CalendarZone zone_ = zoneWithoutThe31st();
  TempFolder folder_;
  std::unique_ptr<ServerProcess> server_;
  platform::CurlHttpClient curl_;
  // The test app's services with curl_ as the HTTP client, while a test runs.
  std::optional<platform::InstalledServices> overCurl_;
};

TEST_F(GameAgainstServer, FirstStartClaimSecondClaimAndMonthArrows) {
  build();
  ASSERT_TRUE(pumpUntil([this] { return !title().empty(); })) << server_->log();
  settle();
  const std::string udid = app.store.getString(GameData::KEY_UDID, "");
  EXPECT_TRUE(server::isIdentity(udid)) << udid;
  EXPECT_EQ(title(), monthTitle(0));
  // The banner's picture came from the server's pictures folder (its log line follows the reply).
  EXPECT_TRUE(pumpUntil([this] { return server_->log().find("GET /pictures/banner.png 200") != std::string::npos; }))
      << server_->log();

  const int cell = todaysCell();
  if (cell == 30) GTEST_SKIP() << "on the 31st no cell of the calendar is today's";
  EXPECT_EQ(cellPicture(cell), "gift_today_lock.png");

  setBalance(platform::BigNumber(0));
  tapCell(cell);
  ASSERT_TRUE(pumpUntil([this] { return balance() == platform::BigNumber(5000); })) << server_->log();
  settle();
  EXPECT_TRUE(gifts->giftBallDialog()->isVisible());
  EXPECT_EQ(cellPicture(cell), "gift_icon_ball.png");

  // The same cell again only shows the gift; nothing more is credited.
  tapCell(cell);
  settle();
  EXPECT_EQ(balance(), platform::BigNumber(5000));

  // A second claim of the day, as the game sends it, is refused.
  std::optional<ClaimReply> second;
  curl_.get(GiftProtocol::claimUrl(udid), [&](bool succeeded, std::vector<char> body) {
    if (succeeded) second = GiftProtocol::readClaim(body);
  });
  ASSERT_TRUE(pumpUntil([&] { return second.has_value(); }));
  EXPECT_TRUE(second->refused);

  // Last month holds no record; back in this month today's claim is there, from the server.
  app.tap(centreOf(app.find("previousMonth")));
  ASSERT_TRUE(pumpUntil([this] { return title() == monthTitle(-1); }));
  settle();
  EXPECT_EQ(cellPicture(cell), "gift_lock_" + std::to_string(cell % 2) + ".png");
  app.tap(centreOf(app.find("nextMonth")));
  ASSERT_TRUE(pumpUntil([this] { return title() == monthTitle(0); }));
  settle();
  EXPECT_EQ(cellPicture(cell), "gift_icon_ball.png");
  EXPECT_EQ(balance(), platform::BigNumber(5000));
}

TEST_F(GameAgainstServer, AnIdentityTheServerNoLongerKnowsIsReplacedOnceAndTheClaimThenGoesThrough) {
  startAndShowTheMonth();
  const std::string lost = app.store.getString(GameData::KEY_UDID, "");
  ASSERT_TRUE(server::isIdentity(lost));
  // The server's database is lost: a new one knows no player.
  startServer("gifts-after-loss.db");
  startAndShowTheMonth();
  const int cell = todaysCell();
  if (cell == 30) GTEST_SKIP() << "on the 31st no cell of the calendar is today's";

  setBalance(platform::BigNumber(0));
  tapCell(cell);
  ASSERT_TRUE(pumpUntil([&] { return app.store.getString(GameData::KEY_UDID, "") != lost; })) << server_->log();
  settle();
  const std::string renewed = app.store.getString(GameData::KEY_UDID, "");
  EXPECT_TRUE(server::isIdentity(renewed)) << renewed;
  EXPECT_TRUE(app.logged("does not know identity \"" + lost + "\"; asking for a new one"));
  EXPECT_TRUE(app.logged("a new identity replaces \"" + lost + "\""));
  EXPECT_EQ(balance(), platform::BigNumber(0));
  // One new identity asked for (its log line follows the reply), and then the month of the new one.
  EXPECT_TRUE(pumpUntil([this] { return countOf(server_->log(), "GET /api/v1/new_device.json 200") > 0; }))
      << server_->log();
  EXPECT_EQ(countOf(server_->log(), "GET /api/v1/new_device.json 200"), 1) << server_->log();

  tapCell(cell);
  ASSERT_TRUE(pumpUntil([this] { return balance() == platform::BigNumber(5000); })) << server_->log();
  settle();
  EXPECT_EQ(cellPicture(cell), "gift_icon_ball.png");
}

TEST_F(GameAgainstServer, AClaimTheServerRecordedButTheGameNeverHandledIsCreditedOnceOnTheNextStart) {
  startAndShowTheMonth();
  const int cell = todaysCell();
  if (cell == 30) GTEST_SKIP() << "on the 31st no cell of the calendar is today's";
  setBalance(platform::BigNumber(100));
  tapCell(cell);
  // The game stops before the reply is handled: its screen goes, and the reply with it.
  app.stage().replaceScene(platform::Scene::create());
  app.step();
  settle();
  ASSERT_TRUE(pumpUntil([this] { return server_->log().find("GET /api/v1/today_gift.json 200") != std::string::npos; }))
      << server_->log();
  EXPECT_EQ(balance(), platform::BigNumber(100));
  EXPECT_NE(app.store.getString(GameData::KEY_GIFT_CLAIMS, "").find("=sent"), std::string::npos);

  startAndShowTheMonth();
  EXPECT_EQ(balance(), platform::BigNumber(5100));
  EXPECT_EQ(cellPicture(cell), "gift_icon_ball.png");
  EXPECT_TRUE(gifts->giftBallDialog()->isVisible());
  // Neither a tap on the day nor the next start credits it again.
  tapCell(cell);
  settle();
  startAndShowTheMonth();
  EXPECT_EQ(balance(), platform::BigNumber(5100));
  EXPECT_EQ(countOf(server_->log(), "GET /api/v1/today_gift.json 200"), 1) << server_->log();
}

}  // namespace
#endif
