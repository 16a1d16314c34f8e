// The gift calendar over real HTTP: the desktop's libcurl client against a
// server on 127.0.0.1 that answers well, badly, slowly or not at all.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "gifts/GiftBallDialog.h"
#include "gifts/GiftDialog.h"
#include "gifts/NoGiftDialog.h"
#include "platform/core/Sprite.h"
#include "platform/sdl/CurlHttpClient.h"
#include "platform/services/Services.h"
#include "tests/gifts/GiftFixture.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/ServingThread.h"

namespace {

using namespace std::chrono_literals;
using platform::BigNumber;

// A gift server on a free port of 127.0.0.1 whose replies a test sets by path.
class LocalGiftServer {
 public:
  // The route is registered before the port is bound and the serving thread starts, so no request
  // can arrive while there is nothing to answer it.
  LocalGiftServer() {
    // The pattern takes any GET path, so API calls and pictures alike pass through serve() and are
    // counted there.
    server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Without a port no thread starts and site() names no reachable server.
    if (port_ > 0) serving_.emplace(server_);
  }
  // The route holds this object's address, so a copy would go on answering from the first object's
  // maps.
  LocalGiftServer(const LocalGiftServer&) = delete;
  LocalGiftServer& operator=(const LocalGiftServer&) = delete;

  std::string site() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The body served at path (without the query), after delay.
  void reply(const std::string& path, std::string body, std::chrono::milliseconds delay = 0ms) {
    // Replies are changed on the test's thread while the server's threads look them up. A second
    // reply for a path replaces the first, body and delay together.
    std::scoped_lock lock(mutex_);
    replies_[path] = {std::move(body), delay};
  }
  // Requests served at path so far.
  int served(const std::string& path) {
    std::scoped_lock lock(mutex_);
    // Asking about a path never requested adds a zero entry, which leaves servedInAll() unchanged.
    return served_[path];
  }
  int servedInAll() {
    std::scoped_lock lock(mutex_);
    int total = 0;
    // Requests answered 404 are in this sum too, since serve() counts before it looks for a reply.
    for (const auto& [path, count] : served_) total += count;
    return total;
  }

 private:
  struct Reply {
    std::string body;
    std::chrono::milliseconds delay;
  };
  // Runs on a server thread. The reply is copied under the lock and sent after it is released, so
  // a test may replace it meanwhile.
  void serve(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    {
      std::scoped_lock lock(mutex_);
      ++served_[request.path];
      const auto found = replies_.find(request.path);
      if (found == replies_.end()) {
        response.status = 404;
        return;
      }
      reply = found->second;
    }
    // The wait is outside the lock. Held through a delay of 1500 ms, the lock would stall
    // served(), reply() and every other request.
    std::this_thread::sleep_for(reply.delay);
    // Pictures go out under the JSON type as well, so a picture that loads here was accepted in
    // spite of its declared type.
    response.set_content(reply.body, "application/json");
  }

  httplib::Server server_;
  int port_ = -1;
  std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> served_;
  // Last, so that serving stops before the replies it serves go.
  std::optional<ServingThread> serving_;
};

const std::string kClaimedIceCream = R"({"data": {"add_score": 50, "gift": )" + kIceCream + "}}";

// The gift screen pointed at the local server through the libcurl client,
// whose requests give up after half a second.
class OverHttp : public GiftFixture {
 protected:
  OverHttp() {
    // Starts from the set already installed and swaps only the HTTP client, so store, log and the
    // rest stay those of the test app.
    platform::ServiceSet overCurl = platform::services().installed();
    overCurl.http = &curl;
    overCurl_.emplace(overCurl);
    // Must come before build(), whose first requests already go to this address.
    Utils::setServer(server.site());
    // The banner's picture is on the local server too, so loading the advertisement stays on
    // 127.0.0.1.
    server.reply("/api/v1/ads.json", R"({"data": [{"image_url": ")" + server.site() +
                                         R"(/pictures/banner.png", "reflink": "https://shop.example/"}]})");
    server.reply("/pictures/banner.png", pngHeader(230, 111));
    server.reply("/api/v1/new_device.json", R"({"data": {"udid": "loopback-player"}})");
    // Days in the records count from 1 and cells from 0: this entry for day 2, without a gift, is
    // what the tests find as the open icon in cell 1.
    server.reply("/api/v1/records.json", R"({"data": [)" + entry(2, "null") + "]}");
    server.reply("/api/v1/today_gift.json", kClaimedIceCream);
  }

  // Runs frames and delivers replies until every request is answered; false after 5 s.
  bool settle() {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // A delivered reply may send the next request, as the identity does for the month. That
    // request is outstanding before the condition is read, so the loop follows the chain to its
    // end. One frame runs even when nothing is pending.
    do {
      std::this_thread::sleep_for(2ms);
      curl.pollCompletions();
      app.step();
    } while (curl.outstanding() > 0 && std::chrono::steady_clock::now() < deadline);
    return curl.outstanding() == 0;
  }
  // Builds the screen for a player with an identity and waits for its first month.
  void buildWithMonthOverHttp() {
    // Differs from the "loopback-player" the server hands out, so a test can tell whether the
    // stored identity was replaced.
    app.store.setString(GameData::KEY_UDID, "player-1");
    build();
    ASSERT_TRUE(settle());
    ASSERT_EQ(title(), "2026/01");
  }
  bool dialogShown() {
    return gifts->giftDialog()->isVisible() || gifts->noGiftDialog()->isVisible() ||
           gifts->giftBallDialog()->isVisible();
  }

  // Declared before curl and so destroyed after it: the client goes while its server still stands.
  LocalGiftServer server;
  // Half a second is far below the 5 s of settle(), so a request without a reply ends as a failure
  // before settle() gives up.
  platform::CurlHttpClient curl{platform::HttpLimits{.whole = 500ms}};
  // The test app's services with curl as the HTTP client, given back before curl goes.
  std::optional<platform::InstalledServices> overCurl_;
};

TEST_F(OverHttp, AFirstStartGetsAnIdentityTheMonthAndOneClaim) {
  // The balance makes the claim measurable: add_score 50 is worth 5000 here, so 100 becomes 5100.
  setBalance(BigNumber(100));
  build();
  ASSERT_TRUE(settle());
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "loopback-player");
  EXPECT_EQ(title(), "2026/01");
  EXPECT_EQ(cellPicture(1), "gift_icon_open.png");
  EXPECT_TRUE(app.find<platform::Sprite>("bannerSprite")->hasPicture());

  // Cell 11 is day 12, the one day of this month that can be claimed.
  tapCell(11);
  ASSERT_TRUE(settle());
  EXPECT_EQ(balance(), BigNumber(5100));
  EXPECT_TRUE(gifts->giftBallDialog()->isVisible());

  // The server refuses a second claim of the day; a fresh start shows the claimed day from the records.
  server.reply("/api/v1/today_gift.json", R"({"response": "claimed already"})");
  server.reply("/api/v1/records.json", R"({"data": [)" + entry(12, kIceCream, 50) + "]}");
  build();
  ASSERT_TRUE(settle());
  EXPECT_EQ(cellPicture(11), "gift_icon_ball.png");
  tapCell(11);
  ASSERT_TRUE(settle());
  // The count spans both screens, so 1 means that the tap on the claimed day sent nothing.
  EXPECT_EQ(server.served("/api/v1/today_gift.json"), 1);
  EXPECT_EQ(balance(), BigNumber(5100));

  // Going back from January also has to step the year.
  app.tap(centreOf(app.find("previousMonth")));
  ASSERT_TRUE(settle());
  EXPECT_EQ(title(), "2025/12");
}

struct BadClaim {
  const char* name;
  std::string body;
  std::chrono::milliseconds delay = 0ms;
};
// GoogleTest finds this by argument type and prints the name in place of the body, which can be
// megabytes long.
void PrintTo(const BadClaim& each, std::ostream* out) { *out << each.name; }

class BadClaimReply : public OverHttp, public testing::WithParamInterface<BadClaim> {};

TEST_P(BadClaimReply, LeavesTheStateAsItWasAndTheGameRunning) {
  setBalance(BigNumber(100));
  buildWithMonthOverHttp();
  server.reply("/api/v1/today_gift.json", GetParam().body, GetParam().delay);
  tapCell(11);
  ASSERT_TRUE(settle());
  // Exactly one request: a failed claim is not repeated by itself. The slow reply counts too,
  // because serve() counts before it waits.
  EXPECT_EQ(server.served("/api/v1/today_gift.json"), 1);
  EXPECT_EQ(balance(), BigNumber(100));
  // The day stays unclaimed, which is what lets the second tap below claim it.
  EXPECT_FALSE(gifts->dayGifts()[11]);
  EXPECT_EQ(cellPicture(11), "gift_today_lock.png");
  EXPECT_EQ(cellPicture(1), "gift_icon_open.png");
  EXPECT_EQ(title(), "2026/01");
  EXPECT_FALSE(dialogShown());
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "player-1");
  app.run(0.5f);

  // The next good reply is taken as usual.
  server.reply("/api/v1/today_gift.json", kClaimedIceCream);
  // The new reply also resets the delay to zero, so the slow case can succeed now. The total is
  // 5100 only if the failed claim added nothing.
  tapCell(11);
  ASSERT_TRUE(settle());
  EXPECT_EQ(balance(), BigNumber(5100));
}

// nested(3) gives "[[[]]]". A depth of 200000 makes 400000 bytes, below the client's limit of one
// mebibyte, so the nesting reaches the JSON reader.
std::string nested(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

// The cases fail at different stages: HugeBody exceeds the client's size limit and the last
// outlasts its 500 ms, while the others arrive whole and fail on their content. Names become part
// of the test names, so they hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadClaimReply,
    testing::Values(BadClaim{"NotJson", "<html><body>502 Bad Gateway</body></html>"},
                    BadClaim{"CutShort", R"({"data": {"add_score": 50, "gift": {"image_url": "", "descr)"},
                    BadClaim{"DeepNesting", R"({"data": )" + nested(200000) + "}"},
                    BadClaim{"HugeBody", R"({"data": {"add_score": 50, "pad": ")" + std::string(3 * 1024 * 1024, 'x') + "\"}}"},
                    BadClaim{"ScoreAsText", R"({"data": {"add_score": "50", "gift": )" + kIceCream + "}}"},
                    BadClaim{"ScoreAsReal", R"({"data": {"add_score": 50.5, "gift": )" + kIceCream + "}}"},
                    BadClaim{"GiftTypeAsNumber",
                             R"({"data": {"add_score": 50, "gift": {"image_url": "", "description": "", "gift_type": 1}}})"},
                    BadClaim{"GiftAsArray", R"({"data": {"add_score": 50, "gift": []}})"},
                    BadClaim{"DataAsArray", R"({"data": [1, 2, 3]})"},
                    BadClaim{"NoData", R"({"gift": null})"},
                    BadClaim{"TopLevelArray", R"([{"data": {"gift": null}}])"},
                    BadClaim{"Empty", ""},
                    BadClaim{"SlowerThanTheLimit", kClaimedIceCream, 1500ms}),
    [](const auto& test) { return std::string(test.param.name); });

// An object in place of the array counts as a month without records, so the title moves on. The
// replies in the next test stop the change of month instead.
TEST_F(OverHttp, RecordsWhoseDataIsNoArrayShowAnEmptyMonth) {
  buildWithMonthOverHttp();
  server.reply("/api/v1/records.json", R"({"data": {"2026-01-02": null}})");
  app.tap(centreOf(app.find("nextMonth")));
  ASSERT_TRUE(settle());
  EXPECT_EQ(title(), "2026/02");
  for (int index = 0; index < kCalendarDays; ++index) EXPECT_FALSE(gifts->dayGifts()[index]) << index;
}

TEST_F(OverHttp, BadRecordsKeepTheMonthShown) {
  buildWithMonthOverHttp();
  // One body is no JSON, one is nested too deeply, and one is well formed with a score given as
  // text. Since the month never changes, each round taps from January again.
  for (const std::string& body : {std::string("not json"), R"({"data": )" + nested(5000) + "}",
                                  R"({"data": [{"date": "2026-01-03", "add_score": "1", "gift": )" + kIceCream + "}]}"}) {
    server.reply("/api/v1/records.json", body);
    app.tap(centreOf(app.find("nextMonth")));
    ASSERT_TRUE(settle());
    // The cut keeps a failure message readable, as the nested body runs past 10000 characters.
    EXPECT_EQ(title(), "2026/01") << body.substr(0, 40);
    EXPECT_EQ(cellPicture(1), "gift_icon_open.png") << body.substr(0, 40);
  }
}

TEST_F(OverHttp, DatesOutOfRangeAreSkipped) {
  buildWithMonthOverHttp();
  server.reply("/api/v1/records.json", R"({"data": [)" + entry(31, "null") + "," + entry(0, "null") + "," +
                                           entry(-3, "null") + "," + entry(9, "null") + "]}");
  app.tap(centreOf(app.find("previousMonth")));
  ASSERT_TRUE(settle());
  // Day 9 lands at index 8. Days 31, 0 and -3 would be indexes 30, -1 and -4, outside the grid.
  for (int index = 0; index < kCalendarDays; ++index) EXPECT_EQ(gifts->dayGifts()[index].has_value(), index == 8) << index;
}

TEST_F(OverHttp, AHostileCouponPathIsNeverRequested) {
  // The first path, with two slashes, could be read as naming a host of its own. The second has
  // one slash, so its "@" falls after the host and is just part of the path.
  server.reply("/api/v1/records.json", R"({"data": [)" + entry(3, coupon("//127.0.0.1:1/steal.png")) + "," +
                                           entry(4, coupon("/@evil.example/x.png")) + "]}");
  buildWithMonthOverHttp();
  // Taken once the month has loaded, so any increase comes from the tap alone.
  const int before = server.servedInAll();
  tapCell(2);
  ASSERT_TRUE(settle());
  EXPECT_TRUE(gifts->giftDialog()->isVisible());
  EXPECT_EQ(server.servedInAll(), before);
  // A plain path on the site is fetched from the site.
  server.reply("/@evil.example/x.png", pngHeader(400, 200));
  gifts->giftDialog()->setVisible(false);
  tapCell(3);
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.served("/@evil.example/x.png"), 1);
  EXPECT_TRUE(gifts->giftDialog()->couponSprite()->hasPicture());
}

TEST_F(OverHttp, AHugeIdentityIsNeitherKeptNorSentNorLogged) {
  // 900 KiB passes the client's size limit, so the reply is delivered and it is the identity's own
  // length that gets it refused.
  server.reply("/api/v1/new_device.json", R"({"data": {"udid": ")" + std::string(900 * 1024, 'u') + "\"}}");
  build();
  ASSERT_TRUE(settle());
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "");
  // The identity request counts as failed: no month is asked for.
  EXPECT_EQ(server.served("/api/v1/records.json"), 0);
  EXPECT_EQ(title(), "");
  for (const std::string& line : app.logLines()) EXPECT_LT(line.size(), 300u);
}

TEST_F(OverHttp, ARefusedConnectionLeavesTheCalendarEmptyAndTheGameRunning) {
  // Kept for the whole test so that the port goes on refusing.
  const RefusingPort refusing;
  const int port = refusing.port();
  ASSERT_GT(port, 0);
  // Replaces the address set by the fixture, again before build().
  Utils::setServer("http://127.0.0.1:" + std::to_string(port));
  build();
  ASSERT_TRUE(settle());
  EXPECT_EQ(app.store.getString(GameData::KEY_UDID), "");
  EXPECT_EQ(title(), "");
  EXPECT_FALSE(gifts->dayButton(0)->isEnabled());
  // Without an identity there is no month to move from, so the tap must leave the title empty.
  app.tap(centreOf(app.find("nextMonth")));
  ASSERT_TRUE(settle());
  EXPECT_EQ(title(), "");
  app.run(1);
}

}  // namespace
