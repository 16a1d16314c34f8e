#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Touch.h"

namespace platform {

class Node;

// Hands the single touch to listeners by the drawing order of their nodes:
// the node drawn in front is asked first. Listeners whose node is not in the
// running scene, or is hidden itself or through an ancestor, are not asked.
class TouchDispatcher {
 public:
  // Keeps a listener for a node; returns it.
  TouchListener* addListener(Node& owner, std::unique_ptr<TouchListener> listener);
  void removeListener(TouchListener* listener);
  // Drops the listeners of a node that is going away.
  void forget(Node& owner);

  // Input, in world points. A second finger while one is down is ignored.
  void touchBegan(int id, Vec2 location);
  void touchMoved(int id, Vec2 location);
  void touchEnded(int id, Vec2 location);
  void touchCancelled(int id, Vec2 location);
  // Offers a scroll (a mouse wheel, two fingers on a touchpad) to the listeners,
  // front first, until one takes it; false when none did.
  bool scroll(Vec2 location, float dy);
  // Cancels the touch in progress, if any (e.g. the app goes to the background).
  void cancelActiveTouch();
  bool hasActiveTouch() const { return active_.has_value(); }

  // Listeners that would be asked about a new touch, front first (for tests and debugging).
  std::vector<TouchListener*> listenersInPriorityOrder() const;

 private:
  enum class Phase { Moved, Ended, Cancelled };
  void deliver(Phase phase, int id, Vec2 location);
  bool isAlive(const TouchListener* listener) const;

  std::vector<std::unique_ptr<TouchListener>> listeners_;
  std::optional<Touch> active_;
  std::vector<TouchListener*> claimed_;
};

}  // namespace platform
