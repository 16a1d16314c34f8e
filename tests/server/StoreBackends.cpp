#include "StoreBackends.h"

#include <sqlite3.h>

#include "tests/platform/TempFolder.h"

namespace server {

namespace {

class SqliteTestDatabase : public TestDatabase {
 public:
  std::string address() const override { return (folder_.path() / "gifts.db").string(); }

  void execute(const std::string& sql) override {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(address().c_str(), &connection), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(connection);
  }

 private:
  TempFolder folder_;
};

}  // namespace

std::vector<StoreBackend> storeBackends() {
  return {
      {"SQLite", [] { return std::make_unique<SqliteTestDatabase>(); }},
  };
}

}  // namespace server
