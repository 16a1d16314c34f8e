#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work handed to the main thread: any thread posts, the frame loop runs
// what is waiting once a frame. Callbacks therefore never run inside the
// call that started them.
class MainThreadQueue {
 public:
  // Queues a call for the next drain; safe from any thread.
  void post(std::function<void()> work);
  // Runs the calls queued so far, in order; calls they post wait for the next drain. Main thread only.
  void drain();
  // How many calls wait.
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace platform
