#pragma once

#include <sqlite3.h>

#include <memory>

namespace platform {

// Closes a connection when its owner lets it go.
struct CloseSqliteConnection {
  void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
// Finalizes a prepared statement when its owner lets it go.
struct FinalizeSqliteStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
// Resets a statement after one use, so that it holds no lock until the next.
struct ResetSqliteStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_reset(statement); }
};

using SqliteConnectionHandle = std::unique_ptr<sqlite3, CloseSqliteConnection>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, FinalizeSqliteStatement>;
// A prepared statement borrowed for one use; reset when it goes.
using SqliteStatementInUse = std::unique_ptr<sqlite3_stmt, ResetSqliteStatement>;

// Opens name with flags into connection (SQLite hands out a handle even when
// opening fails, and it is closed all the same); SQLite's result code.
inline int openSqlite(const char* name, int flags, SqliteConnectionHandle& connection) {
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(name, &opened, flags, nullptr);
  connection.reset(opened);
  return code;
}

// Prepares sql on connection into statement, with SQLite's prepare flags; SQLite's result code.
inline int prepareSqlite(sqlite3* connection, const char* sql, SqliteStatement& statement, unsigned flags = 0) {
  sqlite3_stmt* prepared = nullptr;
  const int code = sqlite3_prepare_v3(connection, sql, -1, flags, &prepared, nullptr);
  statement.reset(prepared);
  return code;
}

}  // namespace platform
