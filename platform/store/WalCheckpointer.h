#pragma once

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
  // Lets a checkpoint underway finish, then stops the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Asks for a checkpoint and returns at once; asks made before it starts are one checkpoint.
  void request();
  // Waits until every checkpoint asked for so far is made.
  void waitUntilIdle();
  // Checkpoints made so far, failed ones included.
  long made() const { return made_; }
  // Why the last checkpoint failed, once; nothing when none failed since the last call.
  std::optional<std::string> takeFailure();

 private:
  struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
  };

  void run();
  // One checkpoint; the reason when it failed.
  std::optional<std::string> checkpoint();
  // Opens the thread's connection; the reason when it cannot.
  std::optional<std::string> open();
  void startLogOver();

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, CloseConnection> connection_;  // the thread's own
  std::mutex mutex_;
  std::condition_variable changed_;
  bool requested_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::optional<std::string> failure_;
  std::atomic<bool> failed_ = false;
  std::atomic<long> made_ = 0;
  std::thread worker_;
};

}  // namespace platform
