#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/services/ValueTable.h"

namespace platform {

// A failed SQLite operation. damaged() tells a file that is not a usable save
// (not a database, corrupt, wrong table shape) from one that merely could not
// be reached (locked, read-only, disk full), which must be left alone.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(const std::string& what, bool damaged) : std::runtime_error(what), damaged_(damaged) {}
  // Whether the file itself is unusable as a save.
  bool damaged() const { return damaged_; }

 private:
  bool damaged_;
};

// One open save file: the table kv(key TEXT PRIMARY KEY, value) in WAL mode,
// with its statements prepared once. Every operation throws SqliteError.
class SqliteDatabase {
 public:
  // Opens or creates the file and checks that it is a sound save.
  explicit SqliteDatabase(const std::filesystem::path& file);

  // Every entry of the file; integers outside int range come back as text.
  ValueTable loadAll() const;

  // Starts a write transaction.
  void begin();
  // Inserts or replaces one entry inside the transaction.
  void put(std::string_view key, const StoredValue& value);
  // Makes the transaction durable.
  void commit();
  // Abandons the open transaction, if SQLite has not already done so.
  void rollback() noexcept;

 private:
  struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  void execute(const char* sql);
  void checkTableShape();
  void checkIntegrity();
  Statement prepare(const char* sql) const;
  void step(sqlite3_stmt* statement, const char* what);
  [[noreturn]] void fail(const char* what, int code) const;

  // Declared first so the statements are finalized before it closes.
  std::unique_ptr<sqlite3, CloseConnection> connection_;
  Statement begin_;
  Statement put_;
  Statement commit_;
};

}  // namespace platform
