/*
 * Runs write transactions from three statements compiled once and reused: prepare() must come
 * first, and it reports success as SQLITE_OK, while begin() and commit() report it as SQLITE_DONE.
 */
#include "platform/sqlite/SqliteWriteTransaction.h"

namespace platform {

int SqliteWriteTransaction::prepare(sqlite3* connection) {
  connection_ = connection;
  int code = prepareSqlite(connection, "BEGIN IMMEDIATE", begin_, SQLITE_PREPARE_PERSISTENT);
  if (code == SQLITE_OK) code = prepareSqlite(connection, "COMMIT", commit_, SQLITE_PREPARE_PERSISTENT);
  if (code == SQLITE_OK) code = prepareSqlite(connection, "ROLLBACK", rollback_, SQLITE_PREPARE_PERSISTENT);
  return code;
}

void SqliteWriteTransaction::rollback() noexcept {
  // Autocommit is back on once no transaction is open, and a ROLLBACK would then only fail.
  if (!connection_ || sqlite3_get_autocommit(connection_) != 0) return;
  sqlite3_step(rollback_.get());
  sqlite3_reset(rollback_.get());
}

int SqliteWriteTransaction::run(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  // Without the reset the statement would not be ready for the next transaction.
  sqlite3_reset(statement);
  return code == SQLITE_ROW ? SQLITE_DONE : code;
}

}  // namespace platform
