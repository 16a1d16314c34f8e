/*
 * Runs checkpoints on one thread, which sleeps until the count of asks passes the count answered.
 * The mutex guards the counts and flags but is released during a checkpoint, so request() does not
 * wait for the disk.
 */
#include "server/SqliteCheckpointer.h"

#include <utility>

#include "server/SignalFreeThread.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)), thread_(signalFreeThread([this] { run(); })) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_one();
  ended_.notify_all();
  thread_.join();
}

void SqliteCheckpointer::request() {
  {
    const std::lock_guard lock(mutex_);
    ++asks_;
  }
  asked_.notify_one();
}

void SqliteCheckpointer::catchUp() {
  std::unique_lock lock(mutex_);
  const std::uint64_t mine = ++asks_;
  restartAsked_ = true;
  asked_.notify_one();
  ended_.wait(lock, [&] { return stopping_ || answered_ >= mine; });
}

void SqliteCheckpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return stopping_ || asks_ > answered_; });
    if (stopping_) return;
    const std::uint64_t seen = asks_;
    const bool restart = std::exchange(restartAsked_, false);
    lock.unlock();
    try {
      restart ? connection_->checkpointAndRestart() : connection_->checkpoint();
    } catch (const StoreError&) {
      // Nothing is lost: the log keeps every change and only grows until a
      // later checkpoint succeeds; the failing disk shows in the writes too.
    }
    lock.lock();
    // Asks made meanwhile stay open: if the run saw 1 and asks_ is now 3, one more run answers
    // both. A failed checkpoint counts as answered too, so catchUp() returns rather than waiting
    // for one that succeeds.
    answered_ = seen;
    ended_.notify_all();
  }
}

}  // namespace server
