#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sqlite/CheckpointThread.h"
#include "platform/sqlite/SqliteHandles.h"

namespace platform {

// Copies a save's write-ahead log back into the save file on a thread of its
// own, through a connection of its own, in SQLite's PASSIVE mode: it never
// takes a lock the game's writes wait for, so the writes and syncs of a
// checkpoint never fall inside a frame. Frames a checkpoint could not reach (a
// backup reading an older moment, say) stay in the log for the next one; once
// the whole log is in the file, a write of its own that changes nothing
// starts the log over, so the sync that takes falls here too.
// The thread and the connection start with the first request.
class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::filesystem::path file);
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint and returns at once; asks made before it starts are one checkpoint.
  void request();
  // Waits until every checkpoint asked for so far is made.
  void waitUntilIdle();
  // Checkpoints made so far, failed ones included.
  long made() const { return thread_.made(); }
  // Why the last checkpoint failed, once; nothing when none failed since the last call.
  std::optional<std::string> takeFailure();

 private:
  // One checkpoint; the reason when it failed.
  std::optional<std::string> checkpoint();
  // Opens the thread's connection; the reason when it cannot.
  std::optional<std::string> open();
  void startLogOver();
  void noteFailure(std::string failure);

  std::filesystem::path file_;
  SqliteConnectionHandle connection_;  // the thread's own
  std::mutex failureMutex_;
  std::optional<std::string> failure_;
  std::atomic<bool> failed_ = false;
  // Last, so it stops before the connection it uses closes.
  CheckpointThread thread_;
};

}  // namespace platform
