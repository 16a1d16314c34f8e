// What only the PostgreSQL backend has: lost connections, a password from the
// environment, and a database that is not there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "PostgresCluster.h"
#include "ServerProcess.h"
#include "StoreBackends.h"
#include "server/Identity.h"
#include "server/PostgresGiftStore.h"
#include "tests/platform/TempFolder.h"

namespace server {
namespace {

std::unique_ptr<TestDatabase> postgresDatabase() {
  for (const StoreBackend& backend : storeBackends()) {
    if (backend.name == "PostgreSQL") return backend.makeDatabase();
  }
  return nullptr;
}

TEST(Postgres, ALostConnectionFailsOneOperationAndTheNextOneReconnects) {
  const auto database = postgresDatabase();
  ASSERT_TRUE(database);
  PostgresGiftStore store(database->address(), 1);
  const std::string udid = newIdentity();
  ASSERT_TRUE(store.addDevice(udid, 0));
  // What a restart of the database server does to every open connection.
  database->execute(
      "DO $$ BEGIN PERFORM pg_terminate_backend(pid) FROM pg_stat_activity "
      "WHERE datname = current_database() AND pid <> pg_backend_pid(); END $$");
  EXPECT_THROW(store.addClaim(udid, ClaimedDay{{2026, 12, 23}, Gift{}}, 0), StoreError);
  EXPECT_EQ(store.addClaim(udid, ClaimedDay{{2026, 12, 23}, Gift{}}, 0), ClaimOutcome::claimed);
}

TEST(Postgres, StatementsBindTheirValuesSoQuotesAreData) {
  const auto database = postgresDatabase();
  ASSERT_TRUE(database);
  PostgresGiftStore store(database->address(), 1);
  const std::string udid = newIdentity();
  ASSERT_TRUE(store.addDevice(udid, 0));
  const ClaimedDay day{{2026, 12, 23}, Gift{GiftKind::coupon, 0, "a.png", "'); DROP TABLE claims; --"}};
  ASSERT_EQ(store.addClaim(udid, day, 0), ClaimOutcome::claimed);
  EXPECT_EQ(store.claims(udid, {2026, 12, 1}, {2026, 12, 31}), std::vector<ClaimedDay>{day});
  EXPECT_EQ(store.claims("' OR ''='", {2026, 12, 1}, {2026, 12, 31}), std::vector<ClaimedDay>{});
}

TEST(Postgres, APasswordFromTheEnvironmentIsUsedButNeverLogged) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "pictures");
  writeFile(folder.path() / "schedule.json", R"({"default": {"kind": "none"}})");
  const std::string missing = PostgresCluster::instance().address("no_such_gifts");
  const std::string withPassword = "postgresql://glacimo:sekrit-42@/no_such_gifts" + missing.substr(missing.find('?'));
  std::string output;
  EXPECT_EQ(runServerToEnd(folder.path(), {"--listen", "127.0.0.1:0"}, &output,
                           {"GLACIMO_SERVER_DATABASE=" + withPassword}),
            1);
  EXPECT_THAT(output, testing::HasSubstr("no_such_gifts"));
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("sekrit-42")));
}

}  // namespace
}  // namespace server
