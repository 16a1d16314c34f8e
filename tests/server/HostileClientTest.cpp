// The glacimo-server program against slow, idle and hostile clients over
// loopback: what they can hold is bounded, and others are served meanwhile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "PictureFiles.h"
#include "RawClient.h"
#include "ServerProcess.h"
#include "tests/platform/TempFolder.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::size_t kPictureBytes = 1024 * 1024;

// How much more resident memory the same allocations take in this build: under
// ThreadSanitizer every byte the program touches has shadow memory beside it,
// which counts as resident too. A reply built in memory still shows as
// hundreds of megabytes either way.
#if defined(__SANITIZE_THREAD__)
constexpr long kResidentScale = 4;
#else
constexpr long kResidentScale = 1;
#endif

class HostileClientTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "pictures" / "banner.png", std::string(kPictureBytes, 'p'));
    writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 25},
      "banner": {"picture": "banner.png", "link": "https://example.com/"}})");
  }

  // The program serving on a free port, with flags beside the usual ones.
  void start(std::vector<std::string> flags = {}) {
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0", "--database", "gifts.db", "--ready-file", "ready"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    program_ = std::make_unique<ServerProcess>(folder_.path(), arguments);
    const std::string address = program_->waitUntilReady(folder_.path() / "ready");
    ASSERT_FALSE(address.empty());
    port_ = std::stoi(address.substr(address.rfind(':') + 1));
  }

  // Connections held open from the loopback addresses 127.0.1.x, count of them from each.
  std::vector<std::unique_ptr<RawClient>> holdConnections(int addresses, int each) {
    std::vector<std::unique_ptr<RawClient>> held;
    for (int a = 0; a < addresses; ++a) {
      const std::string source = "127.0.1." + std::to_string(a + 1);
      for (int c = 0; c < each; ++c) held.push_back(std::make_unique<RawClient>(port_, source.c_str()));
    }
    return held;
  }

  // A new identity claims today's gift and reads its records, from 127.0.0.1, each reply within timeout.
  void claimAsAPlayer(std::chrono::milliseconds timeout) {
    RawClient player(port_);
    const std::string device = player.get("/api/v1/new_device.json", timeout);
    ASSERT_THAT(device, HasSubstr(R"({"data":{"udid":")"));
    const std::string udid = device.substr(device.find("\"udid\":\"") + 8, 32);
    EXPECT_THAT(player.get("/api/v1/today_gift.json?udid=" + udid, timeout), HasSubstr(R"("add_score":25)"));
    EXPECT_THAT(player.get("/api/v1/records.json?month_offset=0&udid=" + udid, timeout), HasSubstr(R"("add_score":25)"));
  }

  TempFolder folder_;
  std::unique_ptr<ServerProcess> program_;
  int port_ = -1;
};

// Sends one more header line on each connection, round after round, until stopped.
class Tricklers {
 public:
  Tricklers(std::vector<std::unique_ptr<RawClient>>& clients, std::chrono::milliseconds pace)
      : thread_([&clients, pace, this] {
          for (auto& client : clients) client->send("GET /api/v1/ads.json HTTP/1.1\r\nHost: 127.0.0.1\r\n");
          while (!stop_) {
            for (auto& client : clients) client->send("X-Slow: 1\r\n");
            std::this_thread::sleep_for(pace);
          }
        }) {}
  ~Tricklers() {
    stop_ = true;
    thread_.join();
  }
  Tricklers(const Tricklers&) = delete;
  Tricklers& operator=(const Tricklers&) = delete;

 private:
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

TEST_F(HostileClientTest, IdleAndTricklingConnectionsDoNotHoldUpAPlayer) {
  start({"--threads", "4"});
  auto idle = holdConnections(4, 200);
  auto trickling = holdConnections(2, 100);
  const Tricklers tricklers(trickling, 200ms);
  std::this_thread::sleep_for(300ms);
  // With a thread a connection, four of these were enough to keep every reply from coming.
  for (int round = 0; round < 5; ++round) claimAsAPlayer(2s);
  for (const auto& client : idle) EXPECT_TRUE(client->connected());
}

TEST_F(HostileClientTest, ARequestMustArriveWholeWithinTheLimitHoweverItIsPaced) {
  start({"--request-timeout", "2"});
  RawClient trickler(port_);
  const auto started = std::chrono::steady_clock::now();
  trickler.send("GET /api/v1/ads.json HTTP/1.1\r\nHost: 127.0.0.1\r\n");
  std::string reply;
  while (!trickler.closed() && std::chrono::steady_clock::now() - started < 8s) {
    trickler.send("X-Slow: 1\r\n");
    reply += trickler.receive(300ms);
  }
  EXPECT_TRUE(trickler.closed()) << "a header every 300 ms kept the request open for 8 s";
  EXPECT_THAT(reply, StartsWith("HTTP/1.1 408"));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 1500ms) << "cut off before its time";
  // A request line sent byte by byte is bounded the same way.
  RawClient byBytes(port_);
  const std::string line = "GET /api/v1/ads.json HTTP/1.1\r\n";
  for (std::size_t i = 0; !byBytes.closed() && std::chrono::steady_clock::now() - started < 16s; ++i) {
    byBytes.send(std::string(1, line[i % line.size()]));
    byBytes.receive(300ms);
  }
  EXPECT_TRUE(byBytes.closed());
  // One that is slow but whole in time is answered, and its connection is then kept for more.
  RawClient slow(port_);
  for (const char* part : {"GET /api/v1/ads.json HT", "TP/1.1\r\nHost: 127.0.0.1\r\n", "\r\n"}) {
    slow.send(part);
    std::this_thread::sleep_for(400ms);
  }
  EXPECT_THAT(slow.receive(2s), StartsWith("HTTP/1.1 200"));
  EXPECT_THAT(slow.get("/api/v1/ads.json"), StartsWith("HTTP/1.1 200"));
}

TEST_F(HostileClientTest, AnIdleConnectionIsClosedAfterTheIdleTimeout) {
  start({"--idle-timeout", "1"});
  RawClient kept(port_);
  ASSERT_THAT(kept.get("/api/v1/ads.json"), StartsWith("HTTP/1.1 200"));
  RawClient silent(port_);
  silent.receiveUntilClosed(5s);
  kept.receiveUntilClosed(5s);
  EXPECT_TRUE(silent.closed());
  EXPECT_TRUE(kept.closed());
}

TEST_F(HostileClientTest, ConnectionsBeyondTheLimitsAreClosedAndThoseOpenStillServed) {
  start({"--max-connections-per-address", "5", "--max-connections", "12", "--threads", "2"});
  auto first = holdConnections(1, 5);
  std::this_thread::sleep_for(200ms);
  RawClient sixth(port_, "127.0.1.1");
  sixth.receiveUntilClosed(2s);
  EXPECT_TRUE(sixth.closed()) << "a sixth connection from one address was kept";
  for (auto& client : first) EXPECT_THAT(client->get("/api/v1/ads.json"), StartsWith("HTTP/1.1 200"));

  std::vector<std::unique_ptr<RawClient>> others;
  for (const char* source : {"127.0.2.1", "127.0.2.2", "127.0.2.3"}) {
    for (int i = 0; i < 3; ++i) others.push_back(std::make_unique<RawClient>(port_, source));
  }
  std::size_t served = 0;
  for (auto& client : others) served += client->get("/api/v1/ads.json", 1s).rfind("HTTP/1.1 200", 0) == 0;
  EXPECT_EQ(served, 7u) << "twelve in all: five held and seven more";
  for (auto& client : first) EXPECT_THAT(client->get("/api/v1/ads.json"), StartsWith("HTTP/1.1 200"));
}

TEST_F(HostileClientTest, AnEndlessHeaderStreamIsRefusedAndLeavesMemoryBounded) {
  start();
  const long before = program_->residentKiB();
  const std::string pad = "X-Pad: " + std::string(8000, 'x') + "\r\n";
  std::vector<std::thread> streams;
  std::atomic<int> refused = 0;
  for (int s = 0; s < 8; ++s) {
    streams.emplace_back([&] {
      for (int again = 0; again < 20; ++again) {
        RawClient stream(port_);
        std::string reply;
        stream.send("GET /api/v1/ads.json HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        for (int line = 0; line < 1000 && stream.send(pad); ++line) reply += stream.receive(0ms);
        reply += stream.receiveUntilClosed(2s);
        if (reply.rfind("HTTP/1.1 431", 0) == 0) ++refused;
      }
    });
  }
  for (auto& stream : streams) stream.join();
  EXPECT_EQ(refused, 160);
  EXPECT_LT(program_->residentKiB() - before, kResidentScale * 20 * 1024) << "from " << before << " KiB";
  claimAsAPlayer(2s);
}

TEST_F(HostileClientTest, ManyRangesGetTheWholePictureFromTheFile) {
  start();
  // 2,700 overlapping ranges: as a multipart reply, over 2.7 GB of a 1 MiB picture.
  std::string ranges = "bytes=0-";
  for (int i = 1; i < 2700; ++i) ranges += ",0-";
  ASSERT_LT(ranges.size(), 16000u);
  const long before = program_->residentKiB();
  // Sixteen such requests whose replies are never read.
  std::vector<std::unique_ptr<RawClient>> unread;
  for (int i = 0; i < 16; ++i) {
    unread.push_back(std::make_unique<RawClient>(port_));
    unread.back()->send("GET /pictures/banner.png HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: " + ranges + "\r\n\r\n");
  }
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(program_->residentKiB() - before, kResidentScale * 10 * 1024) << "from " << before << " KiB";
  const std::string head = unread.front()->receive(2s);
  EXPECT_THAT(head, StartsWith("HTTP/1.1 200"));
  EXPECT_THAT(head, HasSubstr("Content-Length: " + std::to_string(kPictureBytes) + "\r\n"));
  claimAsAPlayer(2s);
}

TEST_F(HostileClientTest, SigtermWithSlowClientsConnectedExitsWithinTheGracePeriod) {
  writeFile(folder_.path() / "pictures" / "large.png", std::string(8 * 1024 * 1024, 'p'));
  start({"--grace-period", "2"});
  auto idle = holdConnections(2, 100);
  auto trickling = holdConnections(1, 50);
  const Tricklers tricklers(trickling, 200ms);
  // Pictures being sent to clients that never read them: replies in progress, which the grace period cuts short.
  std::vector<std::unique_ptr<RawClient>> readers;
  for (int i = 0; i < 8; ++i) {
    readers.push_back(std::make_unique<RawClient>(port_, "127.0.0.1", 4096));
    readers.back()->send("GET /pictures/large.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  std::this_thread::sleep_for(300ms);
  program_->signal(SIGTERM);
  std::this_thread::sleep_for(200ms);
  const RawClient late(port_);
  EXPECT_FALSE(late.connected()) << "still accepting after SIGTERM";
  EXPECT_TRUE(program_->waitForExit(3500ms)) << program_->log();
  EXPECT_EQ(program_->exitStatus(), 0);
  EXPECT_THAT(program_->log(), HasSubstr("closing 8 requests still in progress"));
  EXPECT_THAT(program_->log(), HasSubstr("stopped"));
}

}  // namespace
}  // namespace server
