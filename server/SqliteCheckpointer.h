#pragma once

#include <memory>

#include "platform/sqlite/CheckpointThread.h"
#include "server/SqliteConnection.h"

namespace server {

// Copies the write-ahead log back into the SQLite file on a thread and
// connection of its own, so that a checkpoint's file syncs never hold up a
// commit, and the claims queued behind it, as they would inside the commit.
class SqliteCheckpointer {
 public:
  explicit SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection);
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Asks for a checkpoint soon and returns at once; asks made while one runs make one more.
  void request();
  // Asks for a checkpoint of the whole log, after which the log starts again
  // from its beginning, and waits until one begun after the ask has ended.
  void catchUp();

 private:
  std::unique_ptr<SqliteConnection> connection_;
  // Last, so it stops before the connection it uses closes.
  platform::CheckpointThread thread_;
};

}  // namespace server
