#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "server/SqliteConnection.h"

namespace server {

// Copies the write-ahead log back into the SQLite file on a thread and
// connection of its own, so that a checkpoint's file syncs never hold up a
// commit, and the claims queued behind it, as they would inside the commit.
class SqliteCheckpointer {
 public:
  explicit SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection);
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Asks for a checkpoint soon and returns at once; asks made while one runs make one more.
  void request();
  // Asks for a checkpoint of the whole log, after which the log starts again
  // from its beginning, and waits until one begun after the ask has ended.
  void catchUp();

 private:
  void run();

  std::unique_ptr<SqliteConnection> connection_;
  std::mutex mutex_;
  std::condition_variable asked_;
  std::condition_variable ended_;
  // Asks so far, and how many of them the last checkpoint to end had seen when it began.
  std::uint64_t asks_ = 0;
  std::uint64_t answered_ = 0;
  bool restartAsked_ = false;
  bool stopping_ = false;
  // Started last, once everything it uses is in place.
  std::thread thread_;
};

}  // namespace server
