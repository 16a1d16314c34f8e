#pragma once

#include <condition_variable>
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

 private:
  void run();

  std::unique_ptr<SqliteConnection> connection_;
  std::mutex mutex_;
  std::condition_variable requested_;
  bool wanted_ = false;
  bool stopping_ = false;
  // Started last, once everything it uses is in place.
  std::thread thread_;
};

}  // namespace server
