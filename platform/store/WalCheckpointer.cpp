#include "platform/store/WalCheckpointer.h"

#include <utility>

#include "platform/store/SqliteDatabase.h"

namespace platform {

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this](bool) {
        if (auto failure = checkpoint()) noteFailure(std::move(*failure));
      }) {}

void WalCheckpointer::request() {
  if (auto failure = thread_.request()) noteFailure(std::move(*failure));
}

void WalCheckpointer::waitUntilIdle() { thread_.waitUntilIdle(); }

std::optional<std::string> WalCheckpointer::takeFailure() {
  // Read on every save: the flag spares the lock while nothing failed.
  if (!failed_) return std::nullopt;
  const std::lock_guard lock(failureMutex_);
  failed_ = false;
  return std::exchange(failure_, std::nullopt);
}

void WalCheckpointer::noteFailure(std::string failure) {
  const std::lock_guard lock(failureMutex_);
  failure_ = std::move(failure);
  failed_ = true;
}

std::optional<std::string> WalCheckpointer::checkpoint() {
  if (!connection_) {
    if (auto failure = open()) return failure;
  }
  int logged = 0;
  int copied = 0;
  const int code =
      sqlite3_wal_checkpoint_v2(connection_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
  // Busy: a set of the game's was reading the file alone just then; the next request copies.
  if (code == SQLITE_BUSY) return std::nullopt;
  if (code == SQLITE_OK) {
    if (logged > 0 && copied == logged) startLogOver();
    return std::nullopt;
  }
  std::string reason = std::string(sqlite3_errstr(code)) + " (" + sqlite3_errmsg(connection_.get()) + ")";
  // A connection that failed may hold a broken view of the file: the next checkpoint opens a new one.
  connection_.reset();
  return reason;
}

std::optional<std::string> WalCheckpointer::open() {
  // Never creates: the game's connection made the file.
  int code = openSqlite(file_.c_str(), SQLITE_OPEN_READWRITE, connection_);
  sqlite3* opened = connection_.get();
  // Synced as the game's connection is: the log before a checkpoint, the file after it.
  if (code == SQLITE_OK) code = sqlite3_exec(opened, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // This connection's write starts the log over, so it cuts the log's file back.
  const std::string sizeLimit = "PRAGMA journal_size_limit=" + std::to_string(SqliteDatabase::kLogBytesKept);
  if (code == SQLITE_OK) code = sqlite3_exec(opened, sizeLimit.c_str(), nullptr, nullptr, nullptr);
  // No checkpoint of SQLite's own after this connection's write. When a set
  // came during a copy, that write does not start the log over but adds to
  // it, and a copy run right after it would bring the whole log into the file
  // with nothing left to start it over: the game's next set would then start
  // it, syncing the new header on the game's thread. The next asked-for copy
  // takes those frames instead.
  if (code == SQLITE_OK) code = sqlite3_exec(opened, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
  // A connection finds the file in WAL mode, and opens its log, with its first
  // read; until then a checkpoint does nothing.
  if (code == SQLITE_OK) code = sqlite3_exec(opened, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return std::nullopt;
  std::string reason = std::string("cannot open: ") + sqlite3_errstr(code);
  connection_.reset();
  return reason;
}

void WalCheckpointer::startLogOver() {
  // The first write after a whole log is in the file starts the log over, and
  // syncs its new header. Made here, that sync falls on this thread, not on a
  // set of the game's. The write is the file's user version set to what it is,
  // which changes no byte of it yet always writes its first page (a row
  // written unchanged would write nothing). Without waiting: when the game is
  // writing just then, its write starts the log over instead. A set made
  // during that sync waits for it, since it holds the write lock; it stays,
  // as it keeps the save whole after a power cut: the new log's frames
  // overwrite the old one's, which a header left unsynced would replay.
  sqlite3* connection = connection_.get();
  if (sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  sqlite3_stmt* read = nullptr;
  int code = sqlite3_prepare_v2(connection, "PRAGMA user_version", -1, &read, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(read);
  const int version = code == SQLITE_ROW ? sqlite3_column_int(read, 0) : 0;
  sqlite3_finalize(read);
  if (code == SQLITE_ROW) {
    const std::string write = "PRAGMA user_version = " + std::to_string(version) + "; COMMIT";
    code = sqlite3_exec(connection, write.c_str(), nullptr, nullptr, nullptr);
  }
  if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace platform
