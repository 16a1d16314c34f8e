#include "server/SqliteCheckpointer.h"

#include "server/SignalFreeThread.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)), thread_(signalFreeThread([this] { run(); })) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  requested_.notify_one();
  thread_.join();
}

void SqliteCheckpointer::request() {
  {
    const std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  requested_.notify_one();
}

void SqliteCheckpointer::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      requested_.wait(lock, [this] { return stopping_ || wanted_; });
      if (stopping_) return;
      wanted_ = false;
    }
    try {
      connection_->checkpoint();
    } catch (const StoreError&) {
      // Nothing is lost: the log keeps every change and only grows until a
      // later checkpoint succeeds; the failing disk shows in the writes too.
    }
  }
}

}  // namespace server
