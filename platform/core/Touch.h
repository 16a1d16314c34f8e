#pragma once

#include <functional>

#include "platform/core/Geometry.h"

namespace platform {

class Node;

// The one finger (or mouse button) on the screen. Locations are world
// points (design points, y up); the view location has its origin at the top-left.
class Touch {
 public:
  Touch(int id, Vec2 start, float designHeight) : id_(id), location_(start), previous_(start), start_(start), designHeight_(designHeight) {}

  int id() const { return id_; }
  Vec2 location() const { return location_; }
  Vec2 previousLocation() const { return previous_; }
  Vec2 startLocation() const { return start_; }
  // The movement since the previous event of this touch.
  Vec2 delta() const { return location_ - previous_; }
  // The location with the origin at the top-left of the design area, y down.
  Vec2 locationInView() const { return {location_.x, designHeight_ - location_.y}; }
  Vec2 previousLocationInView() const { return {previous_.x, designHeight_ - previous_.y}; }

  // Records where the finger went.
  void moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
  }

 private:
  int id_;
  Vec2 location_;
  Vec2 previous_;
  Vec2 start_;
  float designHeight_;
};

// What a touch handler learns besides the touch: the node its listener belongs to.
struct TouchEvent {
  Node* currentTarget = nullptr;
};

// Handlers for one touch at a time. The listener whose onTouchBegan returns
// true claims the touch and receives its moves and its end or cancel.
class TouchListener {
 public:
  std::function<bool(Touch&, TouchEvent&)> onTouchBegan;
  std::function<void(Touch&, TouchEvent&)> onTouchMoved;
  std::function<void(Touch&, TouchEvent&)> onTouchEnded;
  std::function<void(Touch&, TouchEvent&)> onTouchCancelled;
  // A mouse wheel or a two-finger scroll at a world point, by dy points
  // (positive shows content further down); true when it was taken, which
  // keeps listeners behind from being asked.
  std::function<bool(Vec2 location, float dy)> onScroll;

  // A claiming listener that swallows keeps listeners behind it from being asked.
  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool swallowsTouches() const { return swallow_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  Node* owner() const { return owner_; }

 private:
  friend class TouchDispatcher;
  bool swallow_ = false;
  bool enabled_ = true;
  Node* owner_ = nullptr;
};

}  // namespace platform
