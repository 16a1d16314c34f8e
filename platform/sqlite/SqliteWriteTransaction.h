#pragma once

#include <sqlite3.h>

#include "platform/sqlite/SqliteHandles.h"

namespace platform {

// The statements of a write transaction on one connection, prepared once:
// BEGIN IMMEDIATE, which takes the write lock from the start so the
// transaction never has to upgrade a read and fail when another writer came
// first, COMMIT and ROLLBACK. Each call gives SQLite's result code.
class SqliteWriteTransaction {
 public:
  // Prepares the statements on connection, which outlives them; SQLITE_OK or why not.
  int prepare(sqlite3* connection);

  // Starts the transaction.
  int begin() { return run(begin_.get()); }
  // Ends it, making its writes durable as the connection's synchronous setting says.
  int commit() { return run(commit_.get()); }
  // Undoes the open transaction, if SQLite has not ended it already (a failed COMMIT, a full disk).
  void rollback() noexcept;

 private:
  static int run(sqlite3_stmt* statement);

  sqlite3* connection_ = nullptr;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
};

}  // namespace platform
