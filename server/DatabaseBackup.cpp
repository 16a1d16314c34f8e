/*
 * Fills a fresh file named after target plus ".partial" and renames it only when the copy has
 * reported no problem; a failed copy or rename removes it again.
 */
#include "server/DatabaseBackup.h"

#include <sqlite3.h>

#include <memory>

namespace server {

namespace {

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The result code is not looked at: SQLite hands back a handle even when opening fails, null only
// when memory runs out, so a failed open shows up in the backup calls.
Connection open(const std::filesystem::path& file, int flags) {
  sqlite3* connection = nullptr;
  sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
  return Connection(connection, sqlite3_close);
}

}  // namespace

std::optional<std::string> backUpSqlite(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return "there is no database " + source.string();
  const std::filesystem::path partial = target.string() + ".partial";
  std::filesystem::remove(partial, error);
  std::string problem;
  {
    const Connection from = open(source, SQLITE_OPEN_READONLY);
    const Connection to = open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!from || !to) return "out of memory";
    sqlite3_busy_timeout(from.get(), 5000);
    sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
    if (!backup) {
      problem = std::string("cannot write ") + partial.string() + ": " + sqlite3_errmsg(to.get());
    } else {
      // One step copies every page under one read transaction: one moment of the database.
      const int stepped = sqlite3_backup_step(backup, -1);
      // Finished before the connections close, because SQLite will not close a destination whose
      // backup is still running.
      sqlite3_backup_finish(backup);
      if (stepped != SQLITE_DONE) problem = "cannot copy " + source.string() + ": " + sqlite3_errstr(stepped);
    }
  }
  // Both connections closed with the block above, so the copy is complete on renaming.
  if (problem.empty()) std::filesystem::rename(partial, target, error);
  if (problem.empty() && error) problem = "cannot name the copy " + target.string() + ": " + error.message();
  if (!problem.empty()) std::filesystem::remove(partial, error);
  if (problem.empty()) return std::nullopt;
  return problem;
}

}  // namespace server
