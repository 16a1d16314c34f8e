#include "server/SqliteWriter.h"

#include "server/SignalFreeThread.h"

namespace server {

SqliteWriter::SqliteWriter(std::unique_ptr<SqliteConnection> connection, std::function<void()> afterEach)
    : connection_(std::move(connection)),
      afterEach_(std::move(afterEach)),
      thread_(signalFreeThread([this] { run(); })) {}

SqliteWriter::~SqliteWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  handedIn_.notify_one();
  thread_.join();
}

void SqliteWriter::write(const Work& work) {
  Job job{work, {}};
  std::future<void> done = job.done.get_future();
  {
    const std::lock_guard lock(mutex_);
    pending_.push_back(&job);
  }
  handedIn_.notify_one();
  done.get();
}

void SqliteWriter::run() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      handedIn_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
      if (pending_.empty()) return;
      batch.swap(pending_);
    }
    writeTogether(batch);
    batch.clear();
    afterEach_();
  }
}

void SqliteWriter::writeTogether(const std::vector<Job*>& batch) {
  try {
    connection_->beginWriting();
    for (Job* job : batch) job->work(*connection_);
    connection_->commit();
  } catch (...) {
    // One transaction: when any part fails, none of it is kept, and every
    // write in it is answered as failed rather than some of them wrongly as made.
    connection_->rollback();
    for (Job* job : batch) job->done.set_exception(std::current_exception());
    return;
  }
  for (Job* job : batch) job->done.set_value();
}

}  // namespace server
