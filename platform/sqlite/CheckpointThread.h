#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// A thread of its own that copies a database's write-ahead log back into its
// file when asked, so the writes and syncs of a checkpoint never fall inside
// a commit, a frame or a request. Asks made while one checkpoint runs make
// one more after it; asks made before it starts are one. The thread starts
// with the first ask.
class CheckpointThread {
 public:
  // One checkpoint, on the thread; wholeLog when an ask wants the whole log copied back and started over.
  using Checkpoint = std::function<void(bool wholeLog)>;
  // Starts a thread running body.
  using StartThread = std::function<std::thread(std::function<void()> body)>;

  // A thread that runs checkpoint, started by start.
  explicit CheckpointThread(Checkpoint checkpoint, StartThread start = [](std::function<void()> body) {
    return std::thread(std::move(body));
  });
  // Lets a checkpoint underway finish, then stops the thread.
  ~CheckpointThread();
  CheckpointThread(const CheckpointThread&) = delete;
  CheckpointThread& operator=(const CheckpointThread&) = delete;

  // Asks for a checkpoint soon and returns at once; why not, when no thread could be started (the next ask tries again).
  std::optional<std::string> request();
  // Asks for a checkpoint of the whole log and waits until one begun after the ask has ended.
  void catchUp();
  // Waits until every checkpoint asked for so far has ended.
  void waitUntilIdle();
  // Checkpoints ended so far.
  long made() const;

 private:
  // Counts an ask and starts the thread if it has none; why not, when it cannot. Called with the lock held.
  std::optional<std::string> ask(bool wholeLog);
  void run();

  Checkpoint checkpoint_;
  StartThread start_;
  mutable std::mutex mutex_;
  std::condition_variable asked_;
  std::condition_variable ended_;
  // Asks so far, and how many of them the last checkpoint to end had seen when it began.
  std::uint64_t asks_ = 0;
  std::uint64_t answered_ = 0;
  long made_ = 0;
  bool wholeLogAsked_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
