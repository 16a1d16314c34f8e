// The game's gift screen, on its real HTTP client, against the real
// glacimo-server over 127.0.0.1: first start, records, a claim, a second
// claim refused, and the month arrows.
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

class GameAgainstServer : public GiftFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "pictures" / "banner.png", pngHeader(460, 220));
    writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 50},
      "banner": {"picture": "banner.png", "link": "https://example.com/"}})");
    // UTC on both sides: the test clock reads local time in UTC.
    server_ = std::make_unique<ServerProcess>(
        folder_.path(), std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", "gifts.db", "--ready-file",
                                                 "ready", "--time-zone", "UTC"});
    const std::string address = server_->waitUntilReady(folder_.path() / "ready");
    ASSERT_FALSE(address.empty());
    ASSERT_TRUE(Utils::setServer("http://" + address));
    platform::ServiceSet overCurl = platform::services().installed();
    overCurl.http = &curl_;
    overCurl_.emplace(overCurl);
    app.clock.now = std::time(nullptr);
  }
  void TearDown() override { overCurl_.reset(); }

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

  static std::string monthTitle(int monthsFromNow) {
    const std::time_t now = std::time(nullptr);
    std::tm date{};
    gmtime_r(&now, &date);
    int months = (date.tm_year + 1900) * 12 + date.tm_mon + monthsFromNow;
    char title[16];
    std::snprintf(title, sizeof title, "%d/%02d", months / 12, months % 12 + 1);
    return title;
  }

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

  const std::time_t now = std::time(nullptr);
  std::tm today{};
  gmtime_r(&now, &today);
  if (today.tm_mday == 31) GTEST_SKIP() << "on the 31st no cell of the calendar is today's";
  const int cell = today.tm_mday - 1;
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

}  // namespace
#endif
