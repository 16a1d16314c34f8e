/*
 * Supplies the databases on which the storage tests run, one kind per backend. storeBackends()
 * returns factories, so nothing is created until a test calls one; the object it gets then owns
 * the database and removes it when destroyed. Statements run on a separate short-lived connection,
 * outside the store.
 */
#include "StoreBackends.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include "PostgresCluster.h"
#include "server/Identity.h"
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
    // SQLite allocates the message and leaves it null on success, hence the check; it must be
    // freed with sqlite3_free, after it has been printed.
    EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(connection);
  }

 private:
  TempFolder folder_;
};

// Runs sql on database of the cluster; a test failure when it does not succeed.
void runOnCluster(const std::string& database, const std::string& sql) {
  PGconn* connection = PQconnectdb(PostgresCluster::instance().address(database).c_str());
  EXPECT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
  PGresult* result = PQexec(connection, sql.c_str());
  // Only statements that return no rows give this status; a SELECT would fail here.
  EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << sql << ": " << PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
}

// A database of its own on the shared test cluster, dropped when the test ends.
class PostgresTestDatabase : public TestDatabase {
 public:
  PostgresTestDatabase() : name_("gifts_" + newIdentity()) { runOnCluster("postgres", "CREATE DATABASE " + name_); }
  // Connects to "postgres" because a database cannot be dropped from its own session. FORCE ends
  // sessions still open on it.
  ~PostgresTestDatabase() override { runOnCluster("postgres", "DROP DATABASE " + name_ + " WITH (FORCE)"); }

  std::string address() const override { return PostgresCluster::instance().address(name_); }
  void execute(const std::string& sql) override { runOnCluster(name_, sql); }

 private:
  std::string name_;
};

}  // namespace

std::vector<StoreBackend> storeBackends() {
  return {
      {"SQLite", [] { return std::make_unique<SqliteTestDatabase>(); }},
      {"PostgreSQL", [] { return std::make_unique<PostgresTestDatabase>(); }},
  };
}

}  // namespace server
