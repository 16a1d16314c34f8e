/*
 * Owns the running actions in one flat list and steps them once per update. Stopping or forgetting
 * a node's actions just marks their entries; the erase at the end of update() is what destroys
 * them. This lets an action stop itself or its siblings from inside its own step.
 */
#include "platform/core/ActionManager.h"

#include <algorithm>

#include "platform/core/Action.h"
#include "platform/core/Node.h"

namespace platform {

Action* ActionManager::add(Node& target, std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  Action* raw = action.get();
  raw->start(target);
  entries_.push_back({&target, std::move(action)});
  return raw;
}

void ActionManager::removeAllFrom(Node& target) {
  for (Entry& entry : entries_) {
    if (entry.target == &target) entry.action->stop();
  }
}

std::size_t ActionManager::countFor(const Node& target) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&target](const Entry& entry) {
    return entry.target == &target && !entry.action->isStopped() && !entry.action->isDone();
  }));
}

std::size_t ActionManager::count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return !entry.action->isStopped() && !entry.action->isDone();
  }));
}

void ActionManager::forget(Node& target) {
  removeAllFrom(target);
  for (Entry& entry : entries_) {
    // The node is about to go, so its address must not stay behind; the entry itself remains, as
    // its action may be in mid-step.
    if (entry.target == &target) entry.target = nullptr;
  }
}

void ActionManager::update(float dt) {
  // Fixing the count keeps entries appended during the walk out of it.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Look the entry up each time: an action may start others, which moves the vector.
    Action* action = entries_[i].action.get();
    Node* target = entries_[i].target;
    // An action whose node is not running keeps its entry and its progress, and carries on once
    // the node runs again.
    if (!target || action->isStopped() || action->isDone() || !target->isRunning()) continue;
    action->step(dt);
  }
  std::erase_if(entries_, [](const Entry& entry) {
    return !entry.target || entry.action->isStopped() || entry.action->isDone();
  });
}

}  // namespace platform
