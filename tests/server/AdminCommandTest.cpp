// glacimo-server admin: a player's claims shown and granted by hand, on both stores.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <ctime>

#include "PictureFiles.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

using testing::HasSubstr;

// Runs the server program's admin commands as separate processes and checks their exit status,
// their output and what a running server then replies over HTTP. The fixture prepares a folder
// with a schedule and one database of the store under test; admin() and the server are given the
// same database address, which is how a grant made by one is seen by the other. The tests outside
// the fixture cover backup, the schedule listing and the check of the command line. In the cases
// here status 0 means done, 1 that the command could not be carried out, and 2 that the command
// line was refused.
class AdminCommandTest : public testing::TestWithParam<StoreBackend> {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 25}})");
    database_ = GetParam().makeDatabase();
  }

  // The admin command's exit status; what it wrote goes to *output.
  int admin(std::vector<std::string> words, std::string* output) {
    // The words are a copy, so the caller's list stays as it was. {"player", "show", udid} runs as
    // admin player show, the identity, then the database and time zone flags.
    words.insert(words.begin(), "admin");
    words.insert(words.end(), {"--database", database_->address(), "--time-zone", "Asia/Taipei"});
    return runServerToEnd(folder_.path(), words, output);
  }

  TempFolder folder_;
  std::unique_ptr<TestDatabase> database_;
};

TEST_P(AdminCommandTest, AGrantCreditsOnceAndTheGameSeesIt) {
  // Port 0 lets the system pick a free port, so the real address is known only from the ready
  // file. The time zone is the one admin() passes, so that both agree on which day it is.
  ServerProcess program(folder_.path(), {"--listen", "127.0.0.1:0", "--database", database_->address(),
                                         "--ready-file", "ready", "--time-zone", "Asia/Taipei"});
  const std::string address = program.waitUntilReady(folder_.path() / "ready");
  httplib::Client http("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
  // An identity is 32 characters long and starts at offset 17 of the reply.
  const std::string udid = http.Get("/api/v1/new_device.json")->body.substr(17, 32);

  // The first day of this month in Taipei (UTC+8, no daylight saving time), which the game's records show.
  const std::time_t taipei = std::time(nullptr) + 8 * 3600;
  std::tm month{};
  // The eight hours are already added, so the UTC conversion gives Taipei's date whatever the zone
  // of the test machine. At 17:00 UTC on 31 January it is 01:00 on 1 February in Taipei, and first
  // becomes that year's 02-01.
  gmtime_r(&taipei, &month);
  char first[16];
  std::strftime(first, sizeof first, "%Y-%m-01", &month);
  std::string output;
  EXPECT_EQ(admin({"player", "grant", udid, first, "icecream:700"}, &output), 0);
  // The server has been running since before the grant, so the claim has to show without a
  // restart.
  EXPECT_THAT(http.Get("/api/v1/records.json?month_offset=0&udid=" + udid)->body,
              HasSubstr(std::string(R"("date":")") + first + R"(","add_score":700)"));
  EXPECT_EQ(admin({"player", "grant", udid, "2026-02-14", "icecream:500"}, &output), 0);
  EXPECT_THAT(output, HasSubstr("granted 2026-02-14 icecream 500"));
  // The player and the day decide, not the gift: another gift for a day already claimed is
  // refused, and the listing below must still hold only the first one.
  EXPECT_EQ(admin({"player", "grant", udid, "2026-02-14", "coupon:other.png"}, &output), 1);
  EXPECT_THAT(output, HasSubstr("already claimed 2026-02-14"));
  EXPECT_EQ(admin({"player", "show", udid, "2026-02"}, &output), 0);
  EXPECT_THAT(output, HasSubstr("1 claims in 2026-02"));
  EXPECT_THAT(output, HasSubstr("2026-02-14 icecream 500"));
  EXPECT_THAT(output, testing::Not(HasSubstr("coupon")));
  // This identity has the right form but was never issued. It passes the check of the command line
  // and fails on the database, hence 1 and not 2.
  EXPECT_EQ(admin({"player", "grant", std::string(32, 'f'), "2026-02-14", "icecream:5"}, &output), 1);
  EXPECT_THAT(output, HasSubstr("is not a player"));
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminCommandTest, testing::ValuesIn(storeBackends()), test_support::ByName{});

// The copy is made while the first server runs. That server stops at the end of the inner block,
// so the later replies can come only from copy.db.
TEST(AdminBackup, CopiesASqliteDatabaseInUseThatAServerThenServes) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "pictures");
  writeFile(folder.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 25}})");
  std::string udid;
  {
    ServerProcess program(folder.path(), {"--listen", "127.0.0.1:0", "--database", "gifts.db", "--ready-file", "ready"});
    const std::string address = program.waitUntilReady(folder.path() / "ready");
    httplib::Client http("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
    udid = http.Get("/api/v1/new_device.json")->body.substr(17, 32);
    ASSERT_THAT(http.Get("/api/v1/today_gift.json?udid=" + udid)->body, HasSubstr(R"("add_score":25)"));
    std::string output;
    ASSERT_EQ(runServerToEnd(folder.path(), {"admin", "backup", "copy.db", "--database", "gifts.db"}, &output), 0)
        << output;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "copy.db.partial"));
  // The second server needs a ready file of its own name: the old one still holds the address of
  // the stopped server, and waiting on it could return that at once.
  ServerProcess restored(folder.path(), {"--listen", "127.0.0.1:0", "--database", "copy.db", "--ready-file", "again"});
  const std::string address = restored.waitUntilReady(folder.path() / "again");
  httplib::Client http("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
  // This reply needs both the identity and today's claim in the copy; a lost claim would be
  // credited again.
  EXPECT_EQ(http.Get("/api/v1/today_gift.json?udid=" + udid)->body, R"({"response":"already claimed today"})");
  std::string output;
  EXPECT_EQ(runServerToEnd(folder.path(), {"admin", "backup", "x.db", "--database", "absent.db"}, &output), 1);
  EXPECT_THAT(output, HasSubstr("there is no database absent.db"));
  // A PostgreSQL address is refused as a wrong command line, with a pointer to pg_dump, while the
  // missing SQLite file above is a failure of the command itself.
  EXPECT_EQ(runServerToEnd(folder.path(), {"admin", "backup", "x.db", "--database", "postgresql://db/gifts"}, &output),
            2);
  EXPECT_THAT(output, HasSubstr("pg_dump"));
}

TEST(AdminSchedule, ShowsTheNamedDaysDefaultsAndBannerOfTheFileTheSettingsName) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "art");
  // The schedule names both pictures, and one whose picture is missing is refused, as the second
  // half of the test shows.
  for (const char* picture : {"xmas.png", "banner.jpg"}) writeFile(folder.path() / "art" / picture, pictureBytes(picture));
  writeFile(folder.path() / "gifts.json", R"({
    "default": [{"kind": "icecream", "amount": 100}, {"kind": "none"}],
    "days": {"2026-12-25": {"kind": "none"}, "2026-12-24": {"kind": "coupon", "picture": "xmas.png", "description": "聖誕快樂"}},
    "banner": {"picture": "banner.jpg", "link": "https://example.com/sale"}})");
  std::string output;
  ASSERT_EQ(runServerToEnd(folder.path(), {"admin", "schedule", "show", "--schedule", "gifts.json", "--pictures", "art"},
                           &output),
            0)
      << output;
  // The days come out in date order although the file lists the 25th first, and the defaults are
  // numbered from 1 in the order of the file.
  EXPECT_THAT(output, HasSubstr("gifts.json: 2 named days, 2 default gifts taken in turn by the day of the month, a banner\n"
                                "2026-12-24 coupon xmas.png \"聖誕快樂\"\n"
                                "2026-12-25 none\n"
                                "default 1: icecream 100\n"
                                "default 2: none\n"
                                "banner: banner.jpg linking to https://example.com/sale\n"));

  // A schedule the servers would refuse is shown as its problems, as they would log them.
  std::filesystem::remove(folder.path() / "art" / "xmas.png");
  EXPECT_EQ(runServerToEnd(folder.path(), {"admin", "schedule", "show", "--schedule", "gifts.json", "--pictures", "art"},
                           &output),
            1);
  EXPECT_THAT(output, HasSubstr("xmas.png"));
  // A refused schedule is not listed in part: the summary line must be missing altogether.
  EXPECT_THAT(output, testing::Not(HasSubstr("named days")));
  EXPECT_EQ(runServerToEnd(folder.path(), {"admin", "schedule", "show", "--schedule", "absent.json"}, &output), 1);
  EXPECT_THAT(output, HasSubstr("absent.json"));
}

TEST(AdminCommandLine, IsCheckedBeforeTheDatabaseIsOpened) {
  TempFolder folder;
  const std::string udid(32, 'a');
  // Each case pairs a command line with a piece of the message it must bring. Some have the right
  // form and a wrong value: 2026-02-30 is no day of the calendar, and an amount of 0 is no gift.
  const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
      {{"admin"}, "wants \"player show"},
      {{"admin", "player", "drop", udid}, "wants \"player show"},
      {{"admin", "player", "show", "nobody"}, "is not a player's identity"},
      {{"admin", "player", "show", udid, "2026-13"}, "is not a month"},
      {{"admin", "player", "grant", udid, "2026-02-30", "icecream:5"}, "is not a day"},
      {{"admin", "player", "grant", udid, "2026-02-14", "icecream:0"}, "is not a gift"},
      {{"admin", "player", "grant", udid, "2026-02-14", "coupon:../secret.png"}, "is not a gift"},
      {{"admin", "player", "grant", udid, "2026-02-14"}, "wants an identity, a day and a gift"},
      {{"admin", "player", "show", udid, "--port", "1"}, "unknown flag --port"},
  };
  for (const auto& [arguments, message] : cases) {
    std::string output;
    EXPECT_EQ(runServerToEnd(folder.path(), arguments, &output), 2) << arguments.back();
    EXPECT_THAT(output, HasSubstr(message)) << arguments.back();
  }
  // No case names a database, so a command that went too far would leave the default file in this
  // folder.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "glacimo-server.db")) << "opened the database anyway";
}

}  // namespace
}  // namespace server
