// The admin address of the glacimo-server program: /healthz and /metrics, on both stores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "PictureFiles.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

using testing::HasSubstr;

// Starts the server with a public and an admin address and checks what the admin one reports and
// does: counts by route and outcome, the health of the database, and a reload of the schedule.
// SetUp reads the two addresses from the ready file, the public one on the first line and the
// admin one on the second. The tests act as players through the public address and look at the
// effect through the admin address, where metric() fetches /metrics anew on each call. They also
// check that the admin routes do not exist on the public side.
class AdminTest : public testing::TestWithParam<StoreBackend> {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 25}})");
    database_ = GetParam().makeDatabase();
    program_ = std::make_unique<ServerProcess>(
        folder_.path(), std::vector<std::string>{"--listen", "127.0.0.1:0", "--admin-listen", "127.0.0.1:0",
                                                 "--database", database_->address(), "--ready-file", "ready"});
    // Only the wait matters here; the returned address is dropped because the file is read again
    // below for both of its lines.
    program_->waitUntilReady(folder_.path() / "ready");
    std::ifstream ready(folder_.path() / "ready");
    std::string address;
    std::getline(ready, address);
    std::getline(ready, adminAddress_);
    ASSERT_FALSE(adminAddress_.empty()) << program_->log();
    publicPort_ = std::stoi(address.substr(address.rfind(':') + 1));
  }

  // Only what follows the last colon is used, so a bare colon and port number works as well as a
  // full address.
  httplib::Client client(const std::string& address) {
    httplib::Client http("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
    http.set_read_timeout(10);
    return http;
  }

  // The value of one series of /metrics, 0 when it is not there.
  long metric(const std::string& series) {
    auto admin = client(adminAddress_);
    const auto reply = admin.Get("/metrics");
    // The newline in front ties the match to the start of a line, and the space behind keeps a
    // longer name from matching.
    const auto at = reply ? reply->body.find("\n" + series + " ") : std::string::npos;
    // The 2 skips that newline and that space: glacimo_schedule_problems has 25 characters, so its
    // value starts 27 after the match. stol stops at the first character that is no digit, which
    // cuts off a fraction.
    return at == std::string::npos ? 0 : std::stol(reply->body.substr(at + series.size() + 2));
  }

  TempFolder folder_;
  std::unique_ptr<TestDatabase> database_;
  // Members are destroyed in reverse order, so the server stops before its database and its folder
  // are removed.
  std::unique_ptr<ServerProcess> program_;
  std::string adminAddress_;
  int publicPort_ = -1;
};

TEST_P(AdminTest, MetricsCountEachOutcomeOnce) {
  auto http = client(":" + std::to_string(publicPort_));
  const std::string udid = http.Get("/api/v1/new_device.json")->body.substr(17, 32);
  // The first claim is credited and the three that follow are refused, which gives the counts of 1
  // and 3 below.
  ASSERT_TRUE(http.Get("/api/v1/today_gift.json?udid=" + udid));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(http.Get("/api/v1/today_gift.json?udid=" + udid));
  // This identity has the right length but was never issued; the next request has a month offset
  // that is no number.
  ASSERT_TRUE(http.Get("/api/v1/today_gift.json?udid=ffffffffffffffffffffffffffffffff"));
  ASSERT_TRUE(http.Get("/api/v1/records.json?month_offset=x&udid=" + udid));
  // A request's count follows its reply, as its log line does, on whichever thread served its connection.
  const auto counted = [this] {
    return metric(R"(glacimo_request_duration_seconds_count{route="new_device"})") +
           metric(R"(glacimo_request_duration_seconds_count{route="today_gift"})") +
           metric(R"(glacimo_request_duration_seconds_count{route="records"})");
  };
  // Seven requests were sent: 1 for an identity, 1 + 3 + 1 for gifts and 1 for records. The wait
  // gives up after 500 rounds of 10 ms, and the checks below then show which count is short.
  for (int i = 0; i < 500 && counted() < 7; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(metric(R"(glacimo_requests_total{route="new_device",outcome="identity_issued"})"), 1);
  EXPECT_EQ(metric(R"(glacimo_requests_total{route="today_gift",outcome="claim_credited"})"), 1);
  EXPECT_EQ(metric(R"(glacimo_requests_total{route="today_gift",outcome="already_claimed"})"), 3);
  EXPECT_EQ(metric(R"(glacimo_requests_total{route="today_gift",outcome="unknown_device"})"), 1);
  EXPECT_EQ(metric(R"(glacimo_requests_total{route="records",outcome="bad_request"})"), 1);
  EXPECT_EQ(metric(R"(glacimo_request_duration_seconds_count{route="today_gift"})"), 5);
  // Histogram buckets are cumulative, so the one without an upper limit must equal the count.
  EXPECT_EQ(metric(R"(glacimo_request_duration_seconds_bucket{route="today_gift",le="+Inf"})"), 5);
  EXPECT_EQ(metric("glacimo_schedule_problems"), 0);
  EXPECT_GT(metric("glacimo_schedule_loaded_timestamp_seconds"), 0);
  const std::string text = client(adminAddress_).Get("/metrics")->body;
  // The text itself is searched because metric() gives 0 for a missing series too, and these
  // counters have to be present even when nothing has waited.
  for (const std::string counter : {"glacimo_database_pool_waits_total", "glacimo_database_pool_wait_seconds_total"}) {
    EXPECT_THAT(text, HasSubstr("# TYPE " + counter + " counter\n" + counter + " ")) << counter;
  }
  // The admin requests themselves are not counted among the players'.
  EXPECT_EQ(metric(R"(glacimo_request_duration_seconds_count{route="other"})"), 0);
  // Nor are the admin routes on the public address.
  EXPECT_EQ(http.Get("/metrics")->status, 404);
  EXPECT_EQ(http.Get("/healthz")->status, 404);
}

TEST_P(AdminTest, HealthzIs503WhileTheDatabaseCannotBeRead) {
  auto admin = client(adminAddress_);
  const auto healthy = admin.Get("/healthz");
  ASSERT_TRUE(healthy);
  EXPECT_EQ(healthy->status, 200);
  EXPECT_THAT(healthy->body, HasSubstr(R"("status":"ok")"));
  EXPECT_THAT(healthy->body, HasSubstr(R"("file":"schedule.json")"));
  EXPECT_THAT(healthy->body, HasSubstr(R"("version":")"));
  // The table is dropped behind the running server's back. The next reply must already be 503, so
  // the health check has to read the database each time and not remember its last result.
  database_->execute("DROP TABLE schema_version");
  const auto failing = admin.Get("/healthz");
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->status, 503);
  EXPECT_THAT(failing->body, HasSubstr(R"("reachable":false)"));
}

TEST_P(AdminTest, APostToReloadReadsTheScheduleAgainAndKeepsTheOldOneWhenTheNewIsFaulty) {
  auto admin = client(adminAddress_);
  auto http = client(":" + std::to_string(publicPort_));
  // Each call needs a new player, since a second claim on the same day would be refused and show
  // no amount.
  const auto claimOfANewPlayer = [&http] {
    const std::string udid = http.Get("/api/v1/new_device.json")->body.substr(17, 32);
    return http.Get("/api/v1/today_gift.json?udid=" + udid)->body;
  };
  // An amount of 0 makes the schedule faulty. The reload must name the field, and the next claim
  // must still give the 25 of the schedule loaded at the start.
  writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 0}})");
  const auto refused = admin.Post("/reload");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_THAT(refused->body, HasSubstr("default.amount"));
  EXPECT_THAT(claimOfANewPlayer(), HasSubstr(R"("add_score":25)"));
  writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 30}})");
  EXPECT_EQ(admin.Get("/reload")->status, 405) << "a GET must change nothing";
  const auto reloaded = admin.Post("/reload");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->status, 200);
  EXPECT_THAT(reloaded->body, HasSubstr(R"("reloaded":true)"));
  // The file has held 30 since before the refused GET, but only the POST is followed by a claim
  // that must show it.
  EXPECT_THAT(claimOfANewPlayer(), HasSubstr(R"("add_score":30)"));
  EXPECT_EQ(http.Post("/reload")->status, 404) << "reloaded from the public address";
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, testing::ValuesIn(storeBackends()), test_support::ByName{});

}  // namespace
}  // namespace server
