// The glacimo-server program: its flags, checking schedules, signals, and
// one claim a day even when two processes share the database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "PictureFiles.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

using testing::HasSubstr;

constexpr const char* kSchedule = R"({"default": {"kind": "icecream", "amount": 25},
  "banner": {"picture": "banner.png", "link": "https://example.com/first"}})";

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "pictures" / "banner.png", pictureBytes("banner"));
    writeFile(folder_.path() / "schedule.json", kSchedule);
  }

  // The program serving on a free port with the folder's schedule and pictures.
  std::unique_ptr<ServerProcess> start(const std::string& database, const std::string& name = "ready") {
    auto program = std::make_unique<ServerProcess>(
        folder_.path(), std::vector<std::string>{"--listen", "127.0.0.1:0", "--database", database, "--ready-file",
                                                 name, "--time-zone", "Asia/Taipei"});
    address_ = program->waitUntilReady(folder_.path() / name);
    return program;
  }

  httplib::Client client(const std::string& address) {
    const auto colon = address.rfind(':');
    httplib::Client http(address.substr(0, colon), std::stoi(address.substr(colon + 1)));
    http.set_read_timeout(10);
    return http;
  }

  TempFolder folder_;
  std::string address_;
};

TEST_F(ProgramTest, HelpDocumentsEveryFlag) {
  std::string output;
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--help"}, &output), 0);
  for (const char* flag : {"--listen", "--database", "--database-connections", "--schedule", "--pictures",
                           "--site-url", "--time-zone", "--threads", "--ready-file", "--check-schedule", "--help",
                           "--request-timeout", "--max-header-bytes", "--idle-timeout", "--max-connections",
                           "--max-connections-per-address", "--grace-period", "--allow-origin", "--admin-listen", "player grant",
                           "GLACIMO_ALLOW_ORIGINS",
                           "SIGTERM", "SIGHUP", "GLACIMO_SERVER_DATABASE", "PGPASSWORD"}) {
    EXPECT_THAT(output, HasSubstr(flag));
  }
}

TEST_F(ProgramTest, VersionIsTheBuildsAndExitsWithZero) {
  std::string output;
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--version"}, &output), 0);
  EXPECT_EQ(output, "glacimo-server " GLACIMO_VERSION "\n");
}

struct BadStart {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};
void PrintTo(const BadStart& each, std::ostream* out) { *out << each.name; }

class BadStartTest : public ProgramTest, public testing::WithParamInterface<BadStart> {};

TEST_P(BadStartTest, ExitsWithStatus2AndSaysWhy) {
  writeFile(folder_.path() / "broken.json", R"({"default": {"kind": "coupon", "picture": "gone.png"}})");
  std::string output;
  EXPECT_EQ(runServerToEnd(folder_.path(), GetParam().arguments, &output), 2);
  EXPECT_THAT(output, HasSubstr(GetParam().message));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "glacimo-server.db")) << "opened the database anyway";
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BadStartTest,
    testing::Values(BadStart{"UnknownFlag", {"--port", "80"}, "unknown flag --port"},
                    BadStart{"ListenWithoutPort", {"--listen", "127.0.0.1"}, "--listen wants ADDRESS:PORT"},
                    BadStart{"PortTooLarge", {"--listen", "127.0.0.1:70000"}, "--listen wants"},
                    BadStart{"NoThreads", {"--threads", "0"}, "--threads wants 1 to 1024"},
                    BadStart{"NoRequestTimeout", {"--request-timeout", "0"}, "--request-timeout wants 1 to 3600"},
                    BadStart{"TinyHeaderLimit", {"--max-header-bytes", "100"}, "--max-header-bytes wants 1024 to"},
                    BadStart{"ConnectionsNotANumber", {"--max-connections", "many"}, "--max-connections wants 1 to"},
                    BadStart{"NegativeGrace", {"--grace-period", "-1"}, "--grace-period wants 0 to 3600"},
                    BadStart{"OriginWithAPath", {"--allow-origin", "https://play.example.com/"}, "no path"},
                    BadStart{"OriginWithoutAScheme", {"--allow-origin", "play.example.com"}, "allowed origin is"},
                    BadStart{"NoDatabaseConnections", {"--database-connections", "0"},
                             "--database-connections wants 1 to 1024"},
                    BadStart{"MissingValue", {"--schedule"}, "--schedule wants a value"},
                    BadStart{"SiteUrlWithPath", {"--site-url", "https://example.com/gifts"}, "--site-url wants"},
                    BadStart{"PasswordInTheAddress", {"--database", "postgresql://gifts:hunter2@db.example/gifts"},
                             "must not carry a password"},
                    BadStart{"PasswordSetting", {"--database", "postgresql://db.example/gifts?password=hunter2"},
                             "must not carry a password"},
                    BadStart{"UnknownTimeZone", {"--time-zone", "Mars/Olympus"}, "unknown time zone"},
                    BadStart{"MissingSchedule", {"--schedule", "absent.json"}, "cannot read absent.json"},
                    BadStart{"ScheduleNamesAMissingPicture", {"--schedule", "broken.json"},
                             "picture \"gone.png\" is not a file"}),
    test_support::ByName{});

TEST_F(ProgramTest, APasswordIsNeverEchoed) {
  std::string output;
  runServerToEnd(folder_.path(), {"--database", "postgresql://gifts:hunter2@db.example/gifts"}, &output);
  EXPECT_THAT(output, testing::Not(HasSubstr("hunter2")));
}

TEST_F(ProgramTest, CheckScheduleSaysWhatIsWrongWithStatus2) {
  writeFile(folder_.path() / "bad.json", R"({"default": {"kind": "icecream", "amount": 0}, "days": {"someday": {}}})");
  std::string output;
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--check-schedule", "bad.json"}, &output), 2);
  EXPECT_THAT(output, HasSubstr("bad.json: default.amount: must be a whole number"));
  EXPECT_THAT(output, HasSubstr("bad.json: days.someday: is not a date"));
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--check-schedule", "schedule.json"}, &output), 0);
  EXPECT_THAT(output, HasSubstr("schedule.json: sound"));
  // The pictures are looked for where --pictures says.
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--check-schedule", "schedule.json", "--pictures", "."}, &output), 2);
  EXPECT_THAT(output, HasSubstr("banner.png"));
}

TEST_F(ProgramTest, AnAddressInUseOrAnUnusableDatabaseIsStatus1) {
  const auto running = start("gifts.db");
  ASSERT_FALSE(address_.empty());
  std::string output;
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--listen", address_, "--database", "other.db"}, &output), 1);
  EXPECT_THAT(output, HasSubstr("cannot listen on " + address_));
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--listen", "127.0.0.1:0", "--database", "no/such/folder/gifts.db"},
                           &output),
            1);
  EXPECT_THAT(output, HasSubstr("no/such/folder/gifts.db"));
  EXPECT_THAT(output, HasSubstr("no/such/folder does not exist"));
  writeFile(folder_.path() / "text.db", std::string(4096, 'x'));
  EXPECT_EQ(runServerToEnd(folder_.path(), {"--listen", "127.0.0.1:0", "--database", "text.db"}, &output), 1);
  EXPECT_THAT(output, HasSubstr("text.db"));
}

TEST_F(ProgramTest, SighupReadsTheScheduleAgainAndKeepsTheOldOneWhenTheNewIsFaulty) {
  const auto program = start("gifts.db");
  ASSERT_FALSE(address_.empty());
  auto http = client(address_);
  EXPECT_THAT(http.Get("/api/v1/ads.json")->body, HasSubstr("https://example.com/first"));
  writeFile(folder_.path() / "schedule.json", std::string(kSchedule).replace(std::string(kSchedule).find("first"), 5,
                                                                              "second"));
  program->signal(SIGHUP);
  for (int i = 0; i < 500 && program->log().find("schedule reloaded") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_THAT(http.Get("/api/v1/ads.json")->body, HasSubstr("https://example.com/second"));
  writeFile(folder_.path() / "schedule.json", "{");
  program->signal(SIGHUP);
  for (int i = 0; i < 500 && program->log().find("not reloaded") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_THAT(program->log(), HasSubstr("schedule not reloaded: not valid JSON"));
  EXPECT_THAT(http.Get("/api/v1/ads.json")->body, HasSubstr("https://example.com/second"));
}

TEST_F(ProgramTest, AllowedOriginsComeFromTheFlagsElseTheEnvironmentAndAreOffByDefault) {
  struct Start {
    std::vector<std::string> flags;
    std::vector<std::string> environment;
    std::vector<std::string> allowed;
    std::vector<std::string> refused;
  };
  const std::string play = "https://play.example.com";
  const std::string local = "http://localhost:8000";
  const std::vector<Start> starts = {
      {{}, {}, {}, {play, local}},
      {{}, {"GLACIMO_ALLOW_ORIGINS=" + play + ", " + local}, {play, local}, {"https://other.example.com"}},
      {{"--allow-origin", "HTTPS://Play.Example.com", "--allow-origin", local},
       {"GLACIMO_ALLOW_ORIGINS=https://other.example.com"}, {play, local}, {"https://other.example.com"}},
  };
  for (std::size_t i = 0; i < starts.size(); ++i) {
    std::vector<std::string> arguments = {"--listen", "127.0.0.1:0", "--database", "gifts.db", "--ready-file",
                                          "ready-" + std::to_string(i)};
    arguments.insert(arguments.end(), starts[i].flags.begin(), starts[i].flags.end());
    ServerProcess program(folder_.path(), arguments, starts[i].environment);
    auto http = client(program.waitUntilReady(folder_.path() / ("ready-" + std::to_string(i))));
    for (const auto& origin : starts[i].allowed) {
      const auto reply = http.Get("/api/v1/ads.json", {{"Origin", origin}});
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->get_header_value("Access-Control-Allow-Origin"), origin) << "start " << i;
    }
    for (const auto& origin : starts[i].refused) {
      const auto reply = http.Get("/api/v1/ads.json", {{"Origin", origin}});
      ASSERT_TRUE(reply);
      EXPECT_FALSE(reply->has_header("Access-Control-Allow-Origin")) << "start " << i << " " << origin;
      EXPECT_EQ(http.Options("/api/v1/ads.json", {{"Origin", origin}})->status, starts[i].allowed.empty() ? 404 : 204);
    }
  }
  std::string output;
  EXPECT_EQ(runServerToEnd(folder_.path(), {}, &output, {"GLACIMO_ALLOW_ORIGINS=https://a.example.com,ftp://b"}), 2);
  EXPECT_THAT(output, HasSubstr("GLACIMO_ALLOW_ORIGINS: an allowed origin is"));
}

TEST_F(ProgramTest, SigtermStopsCleanly) {
  const auto program = start("gifts.db");
  ASSERT_FALSE(address_.empty());
  auto http = client(address_);
  ASSERT_TRUE(http.Get("/api/v1/ads.json"));
  program->signal(SIGTERM);
  ASSERT_TRUE(program->waitForExit(std::chrono::seconds(15)));
  EXPECT_EQ(program->exitStatus(), 0);
  EXPECT_THAT(program->log(), HasSubstr("stopped"));
  EXPECT_THAT(program->log(), HasSubstr("GET /api/v1/ads.json 200"));
}

// Two server processes on one database, claims for the same players sent to both at once.
class TwoProcessesTest : public ProgramTest, public testing::WithParamInterface<StoreBackend> {};

TEST_P(TwoProcessesTest, CreditOnceWhenClaimsArriveAtOnce) {
  const auto database = GetParam().makeDatabase();
  const auto first = start(database->address(), "ready-1");
  const std::string firstAddress = address_;
  const auto second = start(database->address(), "ready-2");
  const std::string secondAddress = address_;
  ASSERT_FALSE(firstAddress.empty());
  ASSERT_FALSE(secondAddress.empty());

  constexpr int kPlayers = 10;
  constexpr int kClaimsEach = 8;
  std::vector<std::string> players;
  for (int i = 0; i < kPlayers; ++i) {
    auto http = client(i % 2 ? firstAddress : secondAddress);
    const auto reply = http.Get("/api/v1/new_device.json");
    ASSERT_TRUE(reply && reply->status == 200);
    players.push_back(reply->body.substr(17, 32));
  }
  std::vector<std::atomic<int>> credited(kPlayers);
  std::atomic<int> refused = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kClaimsEach; ++t) {
    threads.emplace_back([&, t] {
      auto http = client(t % 2 ? firstAddress : secondAddress);
      for (int p = 0; p < kPlayers; ++p) {
        const auto reply = http.Get("/api/v1/today_gift.json?udid=" + players[static_cast<std::size_t>(p)]);
        if (!reply) continue;
        if (reply->body.rfind(R"({"data":)", 0) == 0) ++credited[static_cast<std::size_t>(p)];
        if (reply->body.rfind(R"({"response":)", 0) == 0) ++refused;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int p = 0; p < kPlayers; ++p) EXPECT_EQ(credited[static_cast<std::size_t>(p)], 1) << "player " << p;
  EXPECT_EQ(refused, kPlayers * (kClaimsEach - 1));
  // The second to start finds the schema made and says nothing of it.
  EXPECT_THAT(second->log(), testing::Not(HasSubstr("NOTICE")));
}

// A claim answered as credited is in the database before the answer leaves,
// even when many are answered at once and the server is killed right after.
TEST_P(TwoProcessesTest, ClaimsAnsweredAsCreditedSurviveAKill) {
  const auto database = GetParam().makeDatabase();
  constexpr int kPlayers = 24;
  std::vector<std::string> players(kPlayers);
  {
    const auto program = start(database->address());
    ASSERT_FALSE(address_.empty());
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
      threads.emplace_back([&, p] {
        auto http = client(address_);
        const auto device = http.Get("/api/v1/new_device.json");
        ASSERT_TRUE(device && device->status == 200);
        const std::string udid = device->body.substr(17, 32);
        const auto claim = http.Get("/api/v1/today_gift.json?udid=" + udid);
        ASSERT_TRUE(claim);
        ASSERT_THAT(claim->body, HasSubstr(R"("add_score":25)"));
        players[static_cast<std::size_t>(p)] = udid;
      });
    }
    for (auto& thread : threads) thread.join();
    program->signal(SIGKILL);
    ASSERT_TRUE(program->waitForExit(std::chrono::seconds(10)));
  }
  const auto again = start(database->address(), "ready-again");
  ASSERT_FALSE(address_.empty());
  auto http = client(address_);
  for (const std::string& udid : players) {
    const auto claim = http.Get("/api/v1/today_gift.json?udid=" + udid);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->body, R"({"response":"already claimed today"})") << udid;
    const auto records = http.Get("/api/v1/records.json?month_offset=0&udid=" + udid);
    ASSERT_TRUE(records);
    EXPECT_THAT(records->body, HasSubstr(R"("add_score":25)")) << udid;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoProcessesTest, testing::ValuesIn(storeBackends()),
                         test_support::ByName{});

}  // namespace
}  // namespace server
