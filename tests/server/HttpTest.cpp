// The protocol and the pictures over HTTP on 127.0.0.1, as the game's client meets them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "PictureFiles.h"
#include "server/GiftHttpServer.h"
#include "server/SqliteGiftStore.h"
#include "tests/platform/TempFolder.h"

namespace server {
namespace {

constexpr const char* kPlayOrigin = "https://play.example.com";

AllowedOrigins playOrigin() {
  AllowedOrigins origins;
  origins.add(kPlayOrigin);
  return origins;
}

// The server on a free port, answering from a fresh SQLite store with a fixed
// schedule, its replies readable by the pages of kPlayOrigin.
class HttpTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "pictures" / "xmas.png", pictureBytes("xmas"));
    writeFile(folder_.path() / "pictures" / "photo.jpeg", pictureBytes("photo"));
    writeFile(folder_.path() / "secret.png", pictureBytes("secret"));
    writeFile(folder_.path() / "pictures" / "notes.txt", "private notes");
    std::filesystem::create_symlink(folder_.path() / "secret.png", folder_.path() / "pictures" / "link.png");
    ASSERT_TRUE(http_.bind());
    thread_ = std::thread([this] { http_.run(service_); });
    client_.emplace("127.0.0.1", http_.port());
    client_->set_connection_timeout(2);
    client_->set_read_timeout(5);
  }
  void TearDown() override {
    http_.stop();
    thread_.join();
  }

  // The log lines once there are at least count of them (or after 5 s): the
  // server writes a request's line just after its reply has gone out.
  std::vector<std::string> logLines(std::size_t count) {
    for (int i = 0; i < 500; ++i) {
      {
        const std::lock_guard lock(mutex_);
        if (log_.size() >= count) return log_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::lock_guard lock(mutex_);
    return log_;
  }

  TempFolder folder_;
  SqliteGiftStore store_{folder_.path() / "gifts.db", 4};
  std::shared_ptr<const GiftSchedule> schedule_ = std::make_shared<const GiftSchedule>(
      std::map<CivilDate, Gift>{}, std::vector<Gift>{Gift{GiftKind::icecream, 7, "", ""}},
      Banner{"xmas.png", "https://example.com/"});
  std::mutex mutex_;
  std::vector<std::string> log_;
  LogLine log = [this](const std::string& line) {
    const std::lock_guard lock(mutex_);
    log_.push_back(line);
  };
  GiftService service_{store_, [this] { return schedule_; }, ServerCalendar(), "http://127.0.0.1", log};
  PictureFolder pictures_{folder_.path() / "pictures"};
  GiftHttpServer http_{pictures_, log, HttpSettings{"127.0.0.1", 0, 4}, playOrigin()};
  std::thread thread_;
  std::optional<httplib::Client> client_;
};

TEST_F(HttpTest, TheFourEndpointsAnswerJsonUnderApiV1) {
  const auto device = client_->Get("/api/v1/new_device.json");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->status, 200);
  EXPECT_EQ(device->get_header_value("Content-Type"), "application/json; charset=utf-8");
  const std::string udid = device->body.substr(17, 32);
  ASSERT_EQ(device->body, R"({"data":{"udid":")" + udid + R"("}})");

  const auto claim = client_->Get("/api/v1/today_gift.json?udid=" + udid);
  ASSERT_TRUE(claim);
  EXPECT_NE(claim->body.find(R"("add_score":7)"), std::string::npos) << claim->body;
  const auto again = client_->Get("/api/v1/today_gift.json?udid=" + udid);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body.rfind(R"({"response":)", 0), 0u) << again->body;
  const auto records = client_->Get("/api/v1/records.json?month_offset=0&udid=" + udid);
  ASSERT_TRUE(records);
  EXPECT_EQ(records->body.rfind(R"({"data":[{"date":)", 0), 0u) << records->body;
  const auto ads = client_->Get("/api/v1/ads.json");
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->body, R"({"data":[{"image_url":"http://127.0.0.1/pictures/xmas.png","reflink":"https://example.com/"}]})");
  EXPECT_EQ(client_->Get("/api/v1/other.json")->status, 404);
}

TEST_F(HttpTest, PicturesAreServedByteForByteWithTheirType) {
  const auto png = client_->Get("/pictures/xmas.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200);
  EXPECT_EQ(png->body, pictureBytes("xmas"));
  EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
  const auto jpeg = client_->Get("/pictures/photo.jpeg");
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->get_header_value("Content-Type"), "image/jpeg");
}

TEST_F(HttpTest, OneRangeOfAPictureIsServedInPartAndSeveralGetTheWholePicture) {
  const std::string bytes = pictureBytes("xmas");
  const auto part = client_->Get("/pictures/xmas.png", {{"Range", "bytes=2-5"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, bytes.substr(2, 4));
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 2-5/" + std::to_string(bytes.size()));
  const auto several = client_->Get("/pictures/xmas.png", {{"Range", "bytes=0-1,3-4"}});
  ASSERT_TRUE(several);
  EXPECT_EQ(several->status, 200);
  EXPECT_EQ(several->body, bytes);
  const auto beyond = client_->Get("/pictures/xmas.png", {{"Range", "bytes=1000-"}});
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->status, 416);
  EXPECT_EQ(beyond->get_header_value("Content-Range"), "bytes */" + std::to_string(bytes.size()));
  EXPECT_TRUE(beyond->body.empty());
}

TEST_F(HttpTest, HeadGivesTheLengthWithoutTheBody) {
  const auto head = client_->Head("/pictures/xmas.png");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(pictureBytes("xmas").size()));
  EXPECT_TRUE(head->body.empty());
}

TEST_F(HttpTest, RepliesAreReadableByTheAllowedOriginOnly) {
  for (const char* path : {"/api/v1/ads.json", "/pictures/xmas.png", "/api/v1/records.json?month_offset=0&udid=x"}) {
    const auto allowed = client_->Get(path, {{"Origin", kPlayOrigin}});
    ASSERT_TRUE(allowed) << path;
    EXPECT_EQ(allowed->status, 200) << path;
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), kPlayOrigin) << path;
    EXPECT_EQ(allowed->get_header_value("Vary"), "Origin") << path;
  }
  for (const char* origin : {"https://evil.example.com", "https://play.example.com.evil.example", "null",
                             "http://play.example.com", "https://play.example.com:8443"}) {
    const auto other = client_->Get("/api/v1/ads.json", {{"Origin", origin}});
    ASSERT_TRUE(other) << origin;
    EXPECT_EQ(other->status, 200) << origin;
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin")) << origin;
    EXPECT_EQ(other->get_header_value("Vary"), "Origin") << origin;
  }
}

TEST_F(HttpTest, APreflightForAGetRouteIsAnswered204) {
  const httplib::Headers asking = {{"Origin", kPlayOrigin}, {"Access-Control-Request-Method", "GET"}};
  const std::string udid = client_->Get("/api/v1/new_device.json")->body.substr(17, 32);
  const std::string claim = "/api/v1/today_gift.json?udid=" + udid;
  for (const std::string& path : {claim, std::string("/api/v1/new_device.json"), std::string("/pictures/xmas.png")}) {
    const auto preflight = client_->Options(path, asking);
    ASSERT_TRUE(preflight) << path;
    EXPECT_EQ(preflight->status, 204) << path;
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "GET") << path;
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), kPlayOrigin) << path;
  }
  // A preflight claims nothing: the claim itself is still credited.
  EXPECT_NE(client_->Get(claim)->body.find(R"("add_score":7)"), std::string::npos);
  EXPECT_EQ(client_->Options("/api/v1/other.json", asking)->status, 404);
  const auto foreign = client_->Options("/api/v1/ads.json", {{"Origin", "https://evil.example.com"}});
  ASSERT_TRUE(foreign);
  EXPECT_FALSE(foreign->has_header("Access-Control-Allow-Origin"));
}

TEST_F(HttpTest, NothingOutsideThePicturesFolderIsServed) {
  for (const char* path : {"/pictures/../secret.png", "/pictures/..%2fsecret.png", "/pictures/%2e%2e%2fsecret.png",
                           "/pictures/link.png", "/pictures/notes.txt", "/pictures/.hidden.png", "/pictures/",
                           "/pictures/missing.png", "/secret.png", "/gifts.db", "/pictures/xmas.png%00.txt"}) {
    const auto reply = client_->Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    EXPECT_EQ(reply->body.find("secret"), std::string::npos) << path;
  }
}

TEST_F(HttpTest, OneLogLineARequestWithoutTheIdentity) {
  const std::string udid = "0123456789abcdef0123456789abcdef";
  // A request's line is written just after its reply has gone out, so each
  // line is awaited before the next request; otherwise two could swap places.
  const auto records = client_->Get("/api/v1/records.json?month_offset=-1&udid=" + udid);
  ASSERT_TRUE(records);
  ASSERT_EQ(logLines(1).size(), 1u);
  ASSERT_TRUE(client_->Get("/pictures/missing.png"));
  ASSERT_EQ(logLines(2).size(), 2u);
  ASSERT_TRUE(client_->Get("/api/v1/today_gift.json?udid=" + udid + "%0AGET%20/forged%20200"));
  const auto lines = logLines(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], testing::MatchesRegex(R"(GET /api/v1/records\.json 200 answered [0-9]+\.[0-9][0-9] ms #[0-9]+)"));
  // The reply names its line of the log.
  EXPECT_THAT(lines[0], testing::EndsWith(" #" + records->get_header_value("X-Request-Id")));
  EXPECT_THAT(lines[1], testing::MatchesRegex(R"(GET /pictures/missing\.png 404 .* ms #[0-9]+)"));
  EXPECT_THAT(lines[2], testing::MatchesRegex(R"(GET /api/v1/today_gift\.json 200 bad request .* ms #[0-9]+)"));
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(udid), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST_F(HttpTest, OversizedRequestsAreRefused) {
  const auto body = client_->Post("/api/v1/today_gift.json", std::string(GiftHttpServer::kMaxBodyBytes + 1, 'x'),
                                 "text/plain");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->status, 413);
  const auto uri = client_->Get("/api/v1/records.json?month_offset=0&udid=" + std::string(20000, 'a'));
  ASSERT_TRUE(uri);
  EXPECT_EQ(uri->status, 414);
  const auto large = client_->Get("/api/v1/ads.json", {{"X-Pad", std::string(12000, 'a')}});
  ASSERT_TRUE(large);
  EXPECT_EQ(large->status, 200) << "12 KB of headers are within the 16 KiB bound";
  const auto headers = client_->Get("/api/v1/ads.json", {{"X-Pad", std::string(20000, 'a')}});
  ASSERT_TRUE(headers);
  EXPECT_EQ(headers->status, 431);
  // The server still answers afterwards.
  const auto ads = client_->Get("/api/v1/ads.json");
  ASSERT_TRUE(ads);
  EXPECT_EQ(ads->status, 200);
}

TEST(HttpServerStop, AStopThatComesBeforeServingStartsIsNotLost) {
  TempFolder folder;
  SqliteGiftStore store(folder.path() / "gifts.db", 1);
  const auto schedule = std::make_shared<const GiftSchedule>(std::map<CivilDate, Gift>{}, std::vector<Gift>{Gift{}},
                                                             std::nullopt);
  const LogLine quiet = [](const std::string&) {};
  GiftService service(store, [&] { return schedule; }, ServerCalendar(), "http://127.0.0.1", quiet);
  const PictureFolder pictures(folder.path());
  for (int round = 0; round < 20; ++round) {
    GiftHttpServer http(pictures, quiet, HttpSettings{"127.0.0.1", 0, 1});
    ASSERT_TRUE(http.bind());
    std::thread serving([&] { http.run(service); });
    if (round % 2 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(round));
    http.stop();
    serving.join();  // Hangs here, until the test times out, if the stop was lost.
  }
}

TEST(HttpServerStop, AServerThatNeverServedLeavesNoSocketTakingConnections) {
  TempFolder folder;
  const PictureFolder pictures(folder.path());
  int port = -1;
  {
    GiftHttpServer http(pictures, [](const std::string&) {}, HttpSettings{"127.0.0.1", 0, 1});
    ASSERT_TRUE(http.bind());
    port = http.port();
  }
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  client.set_read_timeout(1);
  const auto reply = client.Get("/api/v1/ads.json");
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error(), httplib::Error::Connection);
}

}  // namespace
}  // namespace server
