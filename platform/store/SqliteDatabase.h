#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/services/ValueTable.h"
#include "platform/sqlite/SqliteHandles.h"
#include "platform/sqlite/SqliteWriteTransaction.h"

namespace platform {

// A failed SQLite operation. damaged() tells a file that is not a usable save
// (not a database, corrupt, wrong table shape) from one that merely could not
// be reached (locked, read-only, disk full), which must be left alone.
class SqliteError : public std::runtime_error {
 public:
  SqliteError(const std::string& what, bool damaged, int code = 0)
      : std::runtime_error(what), damaged_(damaged), code_(code) {}
  // Whether the file itself is unusable as a save.
  bool damaged() const { return damaged_; }
  // Whether SQLite refused to write: the file or its folder is read-only.
  bool readOnly() const { return (code_ & 0xff) == SQLITE_READONLY; }

 private:
  bool damaged_;
  int code_;
};

// One open save file in WAL mode: the table kv(key TEXT PRIMARY KEY, value)
// of entries, and once an entry could not be read, damaged(key, value,
// "when") of such entries, kept before the game replaced them ("when" in UTC,
// "YYYY-MM-DD HH:MM:SS"). Statements are prepared once. Every operation
// throws SqliteError.
class SqliteDatabase {
 public:
  // Opens or creates the file and checks that it is a sound save.
  explicit SqliteDatabase(const std::filesystem::path& file);
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // The write-ahead log's file is cut back to this many bytes whenever the
  // log starts over (journal_size_limit), so a log that once grew long does
  // not keep its length on disk.
  static constexpr long kLogBytesKept = 2 * 1024 * 1024;

  // Every entry of a save that cannot be opened for writing (its folder is
  // read-only): opened read-only, checked like any save, read and closed.
  static ValueTable loadReadOnly(const std::filesystem::path& file);
  // Every entry of a save file from elsewhere (a backup, an import), checked
  // page by page with SQLite's full integrity check and never written;
  // nothing when the file holds no table kv at all.
  static std::optional<ValueTable> inspect(const std::filesystem::path& file);
  // A consistent copy of the save source, as it stands when the copy starts,
  // through SQLite's online backup: a game writing the source meanwhile
  // changes nothing of the copy. It is written beside target, handed to
  // verify (which throws to abandon it), then renamed to target, so target
  // is always a whole file; target's old -wal and -shm go first.
  static void copy(const std::filesystem::path& source, const std::filesystem::path& target,
                   const std::function<void(const std::filesystem::path& copy)>& verify = {});
  // Makes target whole or not at all: write makes the file it is handed
  // (beside target), which then takes target's name; target's old -wal and
  // -shm go first. When write throws, its file is removed and target is left.
  static void writeBeside(const std::filesystem::path& target,
                          const std::function<void(const std::filesystem::path& partial)>& write);
  // Removes a save file with its -journal, -wal and -shm; missing ones are fine.
  static void remove(const std::filesystem::path& file) noexcept;

  // Every entry of the file; integers outside int range come back as text, reals as reals.
  ValueTable loadAll() const;
  // Why this game cannot write the file (read-only, or another program holds
  // its write lock), found without changing it; nothing when it can.
  std::optional<std::string> whyNotWritable();

  // Rewrites a file made with other pages than the store's own (older saves,
  // their backups) with the store's small pages, so that a set writes little;
  // needs to be the only connection to the file. Why it could not, when it
  // could not: the file then stays as it was, still in WAL mode.
  std::optional<std::string> usePageSize();
  // The file's page size in bytes.
  int pageSize() const;

  // Starts a write transaction.
  void begin();
  // Inserts or replaces one entry: inside the open transaction, or as a
  // transaction of its own when none is open.
  void put(std::string_view key, const StoredValue& value);
  // Adds the text of an unreadable entry to the damaged table inside the transaction.
  void keepDamaged(std::string_view key, std::string_view text);
  // Makes the transaction durable.
  void commit();
  // Abandons the open transaction, if SQLite has not already done so.
  void rollback() noexcept;
  // The frames the write-ahead log held after the last commit. This
  // connection copies them back into the file only when asked to
  // (copyWholeLogBack; SQLite's automatic checkpoint is off), so a commit never waits for that.
  int logFrames() const { return logFrames_; }
  // Copies the whole log back into the file on this connection, with its
  // syncs, waiting as a write does for a reader of an older moment (a
  // backup), so the next write starts the log over; why not, when it could not.
  std::optional<std::string> copyWholeLogBack();

 private:
  using Statement = SqliteStatement;

  enum class Check { Quick, Full };
  struct ReadOnly {
    Check check = Check::Quick;
  };
  SqliteDatabase(const std::filesystem::path& file, ReadOnly mode);
  // A connection that only opens the file, for the online backup.
  SqliteDatabase(const std::string& name, int flags);
  static void copyPages(const std::filesystem::path& source, const std::filesystem::path& target);
  void openConnection(const std::string& name, int flags);
  void execute(const char* sql);
  // Throws when table kv has another shape; false when there is none yet.
  bool checkTableShape();
  void checkIntegrity(Check check = Check::Quick);
  Statement prepare(const char* sql) const;
  void step(sqlite3_stmt* statement, const char* what);
  [[noreturn]] void fail(const char* what, int code) const;
  static int noteLogFrames(void* database, sqlite3* connection, const char* name, int frames);

  // Declared first so the statements are finalized before it closes.
  SqliteConnectionHandle connection_;
  SqliteWriteTransaction transaction_;
  Statement put_;
  Statement keep_;
  bool hasTable_ = true;
  int logFrames_ = 0;
};

}  // namespace platform
