#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/SaveSchema.h"
#include "platform/services/TableStore.h"

namespace platform {

class SqliteDatabase;
class WalCheckpointer;

// The game's saved state: the file "store.db" (SQLite, WAL mode) in a data
// folder, one table kv(key TEXT PRIMARY KEY, value) with texts as TEXT and
// integers and flags as INTEGER. All entries are read into memory when the
// store opens; every transaction (a lone set is one) is written through in
// one SQLite transaction before it returns, so it survives the game being
// killed, whole. Sets only append to the write-ahead log; a thread of the
// store's own copies the log back into the file once it has grown, so no set
// waits for that (WalCheckpointer). An entry the game could not read is copied into the table
// damaged(key, value, "when") in the same transaction as the set that
// replaces it, so a hand-edited or damaged number is never lost.
//
// The store never stops the game: a damaged file is moved aside and the
// newest backup (SaveBackups) whose entries are sound for the schema takes its
// place, or a fresh file when none is; a save that can be read but not written (a read-only file or
// folder, a write lock another program holds at start) is read and played on
// in memory, and never written; a set that cannot be written stays in memory
// and is written with the next set that succeeds; when no file can be used at
// all the store keeps this run's state in memory only. Each of these logs one
// line.
//
// Not thread-safe: the game uses it from its main thread only.
class SqliteStore final : public TableStore {
 public:
  static constexpr const char* FILE_NAME = "store.db";

  // Opens folder/store.db, creating the folder and the file when missing;
  // schema is what a backup must hold to replace a damaged file.
  explicit SqliteStore(const std::filesystem::path& folder, SaveSchema schema = {});
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Whether sets reach a file; false once the store fell back to memory only.
  bool persistent() const { return database_ != nullptr; }
  // Waits until the log has been copied back as often as the sets so far asked for.
  void waitForCheckpoints();

 private:
  void open(const std::filesystem::path& folder);
  void openFile();
  bool openReadOnly(const char* whyNotForWriting);
  void logReadOnly(const char* reason) const;
  void save(const KeySet& keys) override;
  bool savePending() const override { return !unsaved_.empty() || !unreadable_.empty(); }
  void keepUnreadable(std::string_view key, const std::string& text) override;
  void checkpointWhenDue();

  bool replaceDamaged(const std::filesystem::path& folder, const char* reason);

  std::filesystem::path file_;
  SaveSchema schema_;
  std::unique_ptr<SqliteDatabase> database_;
  // Declared after the database: it stops before the game's connection closes.
  std::unique_ptr<WalCheckpointer> checkpointer_;
  bool checkpointFailureLogged_ = false;
  int nextCheckpointAt_ = 0;
  // Keys whose value in memory has not reached the file yet.
  KeySet unsaved_;
  // Unreadable entries (key, old text) to add to the damaged table with the next save.
  std::vector<std::pair<std::string, std::string>> unreadable_;
};

}  // namespace platform
