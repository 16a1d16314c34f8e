/*
 * Runs checkpoints on one lazily started thread, steered by two counters under one mutex. Asking
 * raises asks_; run() notes that count before a checkpoint and publishes it as answered_
 * afterwards. A waiter is thus released by a checkpoint that began after its ask, or by stopping.
 */
#include "platform/sqlite/CheckpointThread.h"

#include <system_error>
#include <utility>

namespace platform {

CheckpointThread::CheckpointThread(Checkpoint checkpoint, StartThread start)
    : checkpoint_(std::move(checkpoint)), start_(std::move(start)) {}

CheckpointThread::~CheckpointThread() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_all();
  ended_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::optional<std::string> CheckpointThread::request() {
  std::optional<std::string> failure;
  {
    const std::lock_guard lock(mutex_);
    failure = ask(false);
  }
  asked_.notify_one();
  return failure;
}

void CheckpointThread::catchUp() {
  std::unique_lock lock(mutex_);
  if (ask(true)) return;
  const std::uint64_t mine = asks_;
  asked_.notify_one();
  ended_.wait(lock, [&] { return stopping_ || answered_ >= mine; });
}

void CheckpointThread::waitUntilIdle() {
  std::unique_lock lock(mutex_);
  const std::uint64_t asked = asks_;
  ended_.wait(lock, [&] { return stopping_ || answered_ >= asked; });
}

long CheckpointThread::made() const {
  const std::lock_guard lock(mutex_);
  return made_;
}

std::optional<std::string> CheckpointThread::ask(bool wholeLog) {
  if (!thread_.joinable()) {
    try {
      thread_ = start_([this] { run(); });
    } catch (const std::system_error& error) {
      // Without a thread the log only grows; nothing is asked, and the next ask tries again.
      return std::string("no thread for it: ") + error.what();
    }
  }
  ++asks_;
  // Stays set until run() takes it, so a plain ask merged with a whole-log one cannot weaken it.
  wholeLogAsked_ = wholeLogAsked_ || wholeLog;
  return std::nullopt;
}

void CheckpointThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return stopping_ || asks_ > answered_; });
    if (stopping_) return;
    // With asks_ at 3 here, an ask during the checkpoint makes it 4 while answered_ becomes 3, so
    // the loop runs once more.
    const std::uint64_t seen = asks_;
    const bool wholeLog = std::exchange(wholeLogAsked_, false);
    // Unlocked so that request() never waits for the checkpoint itself.
    lock.unlock();
    checkpoint_(wholeLog);
    lock.lock();
    answered_ = seen;
    ++made_;
    ended_.notify_all();
  }
}

}  // namespace platform
