/*
 * Runs per-frame node updates, then delayed one-time calls, then repeating timers. Removal only
 * marks an entry, and the marked ones are erased at the end of update, so callbacks can schedule
 * and unschedule freely while the lists are being walked.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/FrameTime.h"
#include "platform/core/Node.h"

namespace platform {

void Scheduler::scheduleUpdate(Node& node) {
  for (const UpdateEntry& entry : updates_) {
    if (entry.node == &node && !entry.removed) return;
  }
  updates_.push_back({&node, false});
}

void Scheduler::unscheduleUpdate(Node& node) {
  for (UpdateEntry& entry : updates_) {
    if (entry.node == &node) entry.removed = true;
  }
}

void Scheduler::scheduleOnce(Node& node, std::function<void(float)> callback, float delay, const std::string& key) {
  // The earlier call with this key is marked first; doing it after the push would cancel the new
  // one too.
  unschedule(node, key);
  calls_.push_back({&node, key, delay, 0.0, std::move(callback), false});
}

void Scheduler::unschedule(Node& node, const std::string& key) {
  for (OnceEntry& entry : calls_) {
    if (entry.node == &node && entry.key == key) entry.removed = true;
  }
}

void Scheduler::scheduleTimer(std::function<void()> callback, double interval, const std::string& key) {
  unscheduleTimer(key);
  timers_.push_back({key, interval, 0.0, std::move(callback), false});
}

void Scheduler::unscheduleTimer(const std::string& key) {
  for (TimerEntry& entry : timers_) {
    if (entry.key == key) entry.removed = true;
  }
}

void Scheduler::forget(Node& node) {
  // Entries hold plain node pointers, so a dying node must be marked here; update tests the mark
  // before it touches the pointer. Timers belong to no node and stay.
  unscheduleUpdate(node);
  for (OnceEntry& entry : calls_) {
    if (entry.node == &node) entry.removed = true;
  }
}

void Scheduler::update(float dt) {
  // The count is fixed beforehand, so entries added during the loop wait for the next frame, and
  // indexing stays valid if the vector grows.
  const std::size_t updateCount = updates_.size();
  for (std::size_t i = 0; i < updateCount; ++i) {
    if (!updates_[i].removed && updates_[i].node->isRunning()) updates_[i].node->update(dt);
  }
  const std::size_t callCount = calls_.size();
  for (std::size_t i = 0; i < callCount; ++i) {
    OnceEntry& entry = calls_[i];
    // Time does not count while the node is outside the running scene; the delay resumes when it
    // returns.
    if (entry.removed || !entry.node->isRunning()) continue;
    entry.elapsed += dt;
    if (!hasReached(entry.elapsed, entry.delay)) continue;
    // Marked before the callback runs, so the callback can schedule the same key again without
    // losing the new entry.
    entry.removed = true;
    // The callback may schedule more calls, which can move the vector.
    auto callback = std::move(entry.callback);
    const auto elapsed = static_cast<float>(entry.elapsed);
    callback(elapsed);
  }
  runTimers(dt);
  std::erase_if(updates_, [](const UpdateEntry& entry) { return entry.removed; });
  std::erase_if(calls_, [](const OnceEntry& entry) { return entry.removed; });
  std::erase_if(timers_, [](const TimerEntry& entry) { return entry.removed; });
}

void Scheduler::runTimers(double dt) {
  const std::size_t timerCount = timers_.size();
  for (std::size_t i = 0; i < timerCount; ++i) {
    if (timers_[i].removed) continue;
    timers_[i].elapsed += dt;
    if (!hasReached(timers_[i].elapsed, timers_[i].interval)) continue;
    // A long frame makes one call, not a burst; otherwise the remainder carries over.
    timers_[i].elapsed -= timers_[i].interval;
    // With an interval of 0.5, an elapsed 0.6 leaves 0.1 for the next round, while 1.2 leaves 0.7,
    // which is reset to 0.
    if (hasReached(timers_[i].elapsed, timers_[i].interval)) timers_[i].elapsed = 0;
    // The callback may schedule timers, which can move the vector.
    const std::function<void()> callback = timers_[i].callback;
    callback();
  }
}

}  // namespace platform
