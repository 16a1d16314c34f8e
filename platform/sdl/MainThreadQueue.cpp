/*
 * Gathers calls under a mutex and runs them outside it, in posting order.
 */
#include "platform/sdl/MainThreadQueue.h"

namespace platform {

void MainThreadQueue::post(std::function<void()> work) {
  std::scoped_lock lock(mutex_);
  waiting_.push_back(std::move(work));
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> due;
  {
    std::scoped_lock lock(mutex_);
    due.swap(waiting_);
  }
  // Runs unlocked, so a call may itself post without deadlocking.
  for (auto& work : due) work();
}

std::size_t MainThreadQueue::pending() const {
  std::scoped_lock lock(mutex_);
  return waiting_.size();
}

}  // namespace platform
