// glacimo-server admin migrate: the players of a SQLite file carried into PostgreSQL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "PictureFiles.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "tests/platform/TempFolder.h"

namespace server {
namespace {

using testing::HasSubstr;

// Checks that admin migrate carries the identities and claims of a SQLite file into PostgreSQL. A
// source is filled through a server, the admin command or plain SQL, migrate() runs against a
// target from databaseOn, and the reported counts are compared before the players are read back
// from the target. Running it again copies just the rows the target lacks, and a claim that
// differs there is kept and reported with status 1. databaseOn returns null when no backend has
// the given name.
std::unique_ptr<TestDatabase> databaseOn(const std::string& backendName) {
  for (const StoreBackend& backend : storeBackends()) {
    if (backend.name == backendName) return backend.makeDatabase();
  }
  return nullptr;
}

// Not run once per backend like the other admin tests, since a migration needs one store of each
// kind at the same time.
class AdminMigrateTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_.path() / "pictures");
    writeFile(folder_.path() / "schedule.json", R"({"default": {"kind": "icecream", "amount": 25}})");
  }

  // The exit status of the admin command with words on database; what it wrote goes to *output.
  int admin(std::vector<std::string> words, const std::string& database, std::string* output) {
    // The database is given for each call because the tests look into both the source and the
    // target.
    words.insert(words.begin(), "admin");
    words.insert(words.end(), {"--database", database, "--time-zone", "Asia/Taipei"});
    return runServerToEnd(folder_.path(), words, output);
  }

  // Here database is the source to copy from. The default is a relative name, which the program
  // finds in the test's folder.
  int migrate(const std::string& target, std::string* output, const std::string& database = "gifts.db") {
    return admin({"migrate", "--to", target}, database, output);
  }

  TempFolder folder_;
};

TEST_F(AdminMigrateTest, PlayersOfASqliteServerClaimOnPostgresAsBefore) {
  std::string claimed;
  // One player claims today's gift and the other claims nothing, so an identity without claims has
  // to be carried over as well.
  std::string fresh;
  {
    ServerProcess sqlite(folder_.path(), {"--listen", "127.0.0.1:0", "--database", "gifts.db", "--ready-file", "ready"});
    const std::string address = sqlite.waitUntilReady(folder_.path() / "ready");
    httplib::Client http("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
    claimed = http.Get("/api/v1/new_device.json")->body.substr(17, 32);
    fresh = http.Get("/api/v1/new_device.json")->body.substr(17, 32);
    ASSERT_THAT(http.Get("/api/v1/today_gift.json?udid=" + claimed)->body, HasSubstr(R"("add_score":25)"));
  }
  std::string output;
  // With today's gift this makes two claims for the same player, the 2 in the counts below. The
  // text after the second colon is the coupon's description.
  ASSERT_EQ(admin({"player", "grant", claimed, "2026-02-14", "coupon:xmas.png:Two for one"}, "gifts.db", &output), 0)
      << output;

  const auto target = databaseOn("PostgreSQL");
  EXPECT_EQ(migrate(target->address(), &output), 0) << output;
  EXPECT_THAT(output, HasSubstr("identities: 2 in gifts.db, 2 copied now, 2 in PostgreSQL"));
  EXPECT_THAT(output, HasSubstr("claims: 2 in gifts.db, 2 copied now, 2 in PostgreSQL"));
  // A second run finds every row in place: it copies 0, the totals stay at 2, and that still
  // counts as success.
  EXPECT_EQ(migrate(target->address(), &output), 0) << output;
  EXPECT_THAT(output, HasSubstr("identities: 2 in gifts.db, 0 copied now, 2 in PostgreSQL"));
  EXPECT_THAT(output, HasSubstr("claims: 2 in gifts.db, 0 copied now, 2 in PostgreSQL"));

  // Started without a time zone, as the SQLite server was, so both take the same day as today.
  ServerProcess postgres(folder_.path(),
                         {"--listen", "127.0.0.1:0", "--database", target->address(), "--ready-file", "again"});
  const std::string address = postgres.waitUntilReady(folder_.path() / "again");
  httplib::Client http("127.0.0.1", std::stoi(address.substr(address.rfind(':') + 1)));
  // The claim made on SQLite has to block a second one here, while the other player can still
  // claim.
  EXPECT_EQ(http.Get("/api/v1/today_gift.json?udid=" + claimed)->body, R"({"response":"already claimed today"})");
  EXPECT_THAT(http.Get("/api/v1/today_gift.json?udid=" + fresh)->body, HasSubstr(R"("add_score":25)"));
  EXPECT_EQ(admin({"player", "show", claimed, "2026-02"}, target->address(), &output), 0);
  EXPECT_THAT(output, HasSubstr("2026-02-14 coupon xmas.png \"Two for one\""));
}

TEST_F(AdminMigrateTest, ACutShortCopyIsFinishedAndADifferingClaimIsKept) {
  const std::string many(32, 'a');
  const std::string none(32, 'b');
  std::string output;
  const auto source = databaseOn("SQLite");
  // Opening the file through the admin command gives it the server's schema.
  ASSERT_EQ(admin({"player", "show", many}, source->address(), &output), 0) << output;
  // 2,500 claims from 2020-01-01 to 2026-11-04, more than one batch of the copy holds.
  source->execute("INSERT INTO devices VALUES ('" + many + "', 1), ('" + none + "', 2);"
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2499) "
                  "INSERT INTO claims SELECT '" + many + "', date('2020-01-01', '+' || i || ' days'), "
                  "'icecream', 10, '', '', 3 FROM n;");
  const auto target = databaseOn("PostgreSQL");
  ASSERT_EQ(migrate(target->address(), &output, source->address()), 0) << output;
  EXPECT_THAT(output, HasSubstr("claims: 2500 in " + source->address() + ", 2500 copied now, 2500 in PostgreSQL"));

  // As if the copy had stopped after 2023: the later claims and the identity without claims are missing.
  target->execute("DELETE FROM claims WHERE day >= '2024-01-01'");
  target->execute("DELETE FROM devices WHERE udid = '" + none + "'");
  // The same player and day now hold 99 where the source has 10. The copy cannot tell which is
  // right, so it must not overwrite.
  target->execute("UPDATE claims SET add_score = 99 WHERE day = '2020-01-01'");
  // The missing rows are all copied, yet the status is 1 because one claim still differs from the
  // source.
  EXPECT_EQ(migrate(target->address(), &output, source->address()), 1) << output;
  EXPECT_THAT(output, HasSubstr("identities: 2 in " + source->address() + ", 1 copied now, 2 in PostgreSQL"));
  // 2024-01-01 to 2026-11-04.
  EXPECT_THAT(output, HasSubstr("claims: 2500 in " + source->address() + ", 1039 copied now, 2500 in PostgreSQL"));
  EXPECT_THAT(output, HasSubstr("another gift for " + many + " 2020-01-01; left as it was"));
  EXPECT_THAT(output, HasSubstr("not complete"));
  EXPECT_EQ(admin({"player", "show", many, "2020-01"}, target->address(), &output), 0);
  EXPECT_THAT(output, HasSubstr("2020-01-01 icecream 99"));
  // The day after the altered one still has its copied amount, so the difference touched a single
  // claim.
  EXPECT_THAT(output, HasSubstr("2020-01-02 icecream 10"));
}

TEST_F(AdminMigrateTest, WantsASqliteFileAndAPostgresTarget) {
  std::string output;
  EXPECT_EQ(migrate("", &output), 2);
  EXPECT_THAT(output, HasSubstr("migrate wants --to postgresql://"));
  EXPECT_EQ(migrate("gifts-copy.db", &output), 2);
  EXPECT_THAT(output, HasSubstr("migrate wants --to postgresql://"));
  EXPECT_EQ(admin({"migrate", "--to", "postgresql://db/b"}, "postgresql://db/a", &output), 2);
  EXPECT_THAT(output, HasSubstr("copies from a SQLite file"));
  // Both addresses have the right form here, so this is a failure with status 1 and not a refused
  // command line.
  EXPECT_EQ(migrate("postgresql://db/gifts", &output), 1);
  EXPECT_THAT(output, HasSubstr("no SQLite database gifts.db"));
  // SQLite by default creates a missing file when it opens one, so the command has to look for the
  // file first.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "gifts.db")) << "made an empty file to copy";
}

}  // namespace
}  // namespace server
