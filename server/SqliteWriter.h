#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/SqliteConnection.h"

namespace server {

// The one connection of a process that writes to the SQLite file, on a thread
// of its own. Writes handed in while one transaction is being made go into
// the next one together, so a crowd of claims costs one commit, not one each,
// and the request threads never queue for SQLite's single write lock (only
// this thread and the writers of other processes on the file ever take it).
class SqliteWriter {
 public:
  // One write, run inside the transaction; it throws StoreError when the database refuses it.
  using Work = std::function<void(SqliteConnection&)>;

  // afterEach runs on the writer's thread after each transaction has been answered.
  explicit SqliteWriter(std::unique_ptr<SqliteConnection> connection, std::function<void()> afterEach = [] {});
  // Makes the writes already handed in, then stops the thread.
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  // Runs work in a write transaction and returns once that transaction is
  // committed; throws StoreError (or what work threw) when it is not, and then
  // nothing of work is kept.
  void write(const Work& work);

 private:
  struct Job {
    const Work& work;
    std::promise<void> done;
  };

  void run();
  // Makes one transaction of batch and tells every job how it went.
  void writeTogether(const std::vector<Job*>& batch);

  std::unique_ptr<SqliteConnection> connection_;
  std::function<void()> afterEach_;
  std::mutex mutex_;
  std::condition_variable handedIn_;
  std::vector<Job*> pending_;
  bool stopping_ = false;
  // Started last, once everything it uses is in place.
  std::thread thread_;
};

}  // namespace server
