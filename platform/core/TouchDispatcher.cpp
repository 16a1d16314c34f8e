#include "platform/core/TouchDispatcher.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"

namespace platform {

TouchListener* TouchDispatcher::addListener(Node& owner, std::unique_ptr<TouchListener> listener) {
  if (!listener) return nullptr;
  listener->owner_ = &owner;
  listeners_.push_back(std::move(listener));
  return listeners_.back().get();
}

void TouchDispatcher::removeListener(TouchListener* listener) {
  // Handlers may remove listeners while a touch is delivered: detach now, free later.
  for (auto& owned : listeners_) {
    if (owned.get() == listener) owned->owner_ = nullptr;
  }
  // A removed claimer hears nothing more of the touch, not even a cancel.
  std::erase(claimed_, listener);
}

void TouchDispatcher::forget(Node& owner) {
  for (auto& listener : listeners_) {
    // removeListener leaves listeners_ at its length, so this loop's iterators stay valid.
    if (listener->owner_ == &owner) removeListener(listener.get());
  }
}

bool TouchDispatcher::isAlive(const TouchListener* listener) const {
  return listener->owner_ != nullptr;
}

std::vector<TouchListener*> TouchDispatcher::listenersInPriorityOrder() const {
  Stage* stage = Stage::currentOrNull();
  Node* scene = stage ? stage->runningScene() : nullptr;
  if (!scene) return {};
  // Only the listeners' own nodes are placed in the drawing order, by their
  // branches from the root: a tap on a pool of a hundred balls visits no ball.
  const auto mayBeAsked = [scene](const TouchListener& listener) {
    const Node* owner = listener.owner_;
    if (!owner || !listener.isEnabled() || !owner->isRunning()) return false;
    // One climb to the root both finds a hidden ancestor and the scene the node is in.
    const Node* node = owner;
    for (; node->parent(); node = node->parent()) {
      if (!node->isVisible()) return false;
    }
    return node == scene && node->isVisible();
  };
  std::vector<TouchListener*> askable;
  for (const auto& listener : listeners_) {
    if (mayBeAsked(*listener)) askable.push_back(listener.get());
  }
  // Front first; listeners of one node keep the order they were added in.
  std::stable_sort(askable.begin(), askable.end(),
                   [](TouchListener* a, TouchListener* b) { return b->owner_->drawsBefore(*a->owner_); });
  return askable;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
  if (active_) return;
  // Read the design size now: the game may choose it after the view was set.
  const Stage* stage = Stage::currentOrNull();
  active_.emplace(id, location, stage ? stage->designSize().height : 0.0f);
  claimed_.clear();
  for (TouchListener* listener : listenersInPriorityOrder()) {
    if (!isAlive(listener) || !listener->onTouchBegan) continue;
    TouchEvent event{listener->owner_};
    if (!listener->onTouchBegan(*active_, event)) continue;
    claimed_.push_back(listener);
    if (listener->swallowsTouches()) break;
  }
  // With no claimer the finger is forgotten: its later events stop at deliver's first check, and
  // another finger may begin a touch.
  if (claimed_.empty()) active_.reset();
  std::erase_if(listeners_, [](const auto& listener) { return listener->owner_ == nullptr; });
}

bool TouchDispatcher::scroll(Vec2 location, float dy) {
  bool taken = false;
  for (TouchListener* listener : listenersInPriorityOrder()) {
    if (!isAlive(listener) || !listener->onScroll) continue;
    if ((taken = listener->onScroll(location, dy))) break;
  }
  std::erase_if(listeners_, [](const auto& listener) { return listener->owner_ == nullptr; });
  return taken;
}

void TouchDispatcher::touchMoved(int id, Vec2 location) { deliver(Phase::Moved, id, location); }
void TouchDispatcher::touchEnded(int id, Vec2 location) { deliver(Phase::Ended, id, location); }
void TouchDispatcher::touchCancelled(int id, Vec2 location) { deliver(Phase::Cancelled, id, location); }

void TouchDispatcher::cancelActiveTouch() {
  if (active_) deliver(Phase::Cancelled, active_->id(), active_->location());
}

void TouchDispatcher::deliver(Phase phase, int id, Vec2 location) {
  if (!active_ || active_->id() != id) return;
  // Moving before the copy below lets handlers see this event's step: from (10, 10) to (14, 10),
  // delta() gives (4, 0). cancelActiveTouch passes the current location, so its delta is zero.
  active_->moveTo(location);
  // Copy: a handler may remove listeners or start a new touch's bookkeeping.
  const std::vector<TouchListener*> receivers = claimed_;
  Touch touch = *active_;
  // The touch ends before its handlers run, so hasActiveTouch() is already false inside them; they
  // work on the local copy, which outlasts the reset.
  if (phase != Phase::Moved) {
    active_.reset();
    claimed_.clear();
  }
  for (TouchListener* listener : receivers) {
    if (!isAlive(listener)) continue;
    TouchEvent event{listener->owner_};
    const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                          : phase == Phase::Ended ? listener->onTouchEnded
                                                  : listener->onTouchCancelled;
    if (handler) handler(touch, event);
  }
  std::erase_if(listeners_, [](const auto& listener) { return listener->owner_ == nullptr; });
}

}  // namespace platform
