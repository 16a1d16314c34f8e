/*
 * Turns the touches its listener delivers into a highlight, stage reports and clicks; a swallowing
 * widget also passes each stage to the nearest clipping container, which may take the press over
 * as a scroll through cancelPress. The touch settings are kept here as well as in the listener, so
 * they can be set before init makes it.
 */
#include "platform/widgets/Widget.h"

#include "platform/core/NodeDescription.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"

namespace platform {

Widget::Widget() = default;
Widget::~Widget() = default;

bool Widget::init() {
  setAnchorPoint({0.5f, 0.5f});
  auto listener = std::make_unique<TouchListener>();
  listener->setSwallowTouches(swallow_);
  listener->setEnabled(touchEnabled_);
  listener->onTouchBegan = [this](Touch& touch, TouchEvent&) { return handleTouchBegan(touch); };
  listener->onTouchMoved = [this](Touch& touch, TouchEvent&) { handleTouchMoved(touch); };
  listener->onTouchEnded = [this](Touch& touch, TouchEvent&) { handleTouchEnded(touch); };
  listener->onTouchCancelled = [this](Touch& touch, TouchEvent&) { handleTouchCancelled(touch); };
  listener->onScroll = [this](Vec2 location, float dy) { return handleScroll(location, dy); };
  listener_ = addTouchListener(std::move(listener));
  return true;
}

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Cleared directly, not through setHighlighted, so that subclasses get one onStateChanged call
  // with both flags already settled.
  if (!enabled) highlighted_ = false;
  onStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
  touchEnabled_ = enabled;
  if (listener_) listener_->setEnabled(enabled);
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  onStateChanged();
}

// A child scrolled out of its window keeps its world box, so the box alone is not enough: with a
// window covering y 0 to 300, a touch at y 340 on a button there is refused.
bool Widget::hitTest(Vec2 worldPoint) const {
  if (!worldBoundingBox().containsPoint(worldPoint)) return false;
  for (const Node* node = parent(); node; node = node->parent()) {
    const auto* container = dynamic_cast<const Widget*>(node);
    if (container && container->clipsChildren() && !container->worldBoundingBox().containsPoint(worldPoint)) {
      return false;
    }
  }
  return true;
}

void Widget::cancelPress() {
  if (!touchHeld_) return;
  // Stays set until the next touch begins, so sliding back onto the widget does not highlight it
  // again and lifting the finger reports Canceled. touchHeld_ is left alone because the finger is
  // still down.
  pressCancelled_ = true;
  setHighlighted(false);
}

void Widget::notify(TouchEventType type) {
  if (touchCallback_) touchCallback_(this, type);
}

bool Widget::handleTouchBegan(Touch& touch) {
  if (!enabled_ || !touchEnabled_ || !isVisibleOnScreen() || !hitTest(touch.location())) return false;
  touchHeld_ = true;
  pressCancelled_ = false;
  setHighlighted(true);
  notify(TouchEventType::Began);
  propagate(TouchEventType::Began, touch);
  return true;
}

void Widget::handleTouchMoved(Touch& touch) {
  if (!pressCancelled_) setHighlighted(hitTest(touch.location()));
  notify(TouchEventType::Moved);
  propagate(TouchEventType::Moved, touch);
}

void Widget::handleTouchEnded(Touch& touch) {
  // Only the lifting point counts: a finger that slid off and came back still clicks, unless the
  // press was cancelled meanwhile.
  const bool clicked = !pressCancelled_ && enabled_ && hitTest(touch.location());
  touchHeld_ = false;
  setHighlighted(false);
  if (clicked) {
    notify(TouchEventType::Ended);
    if (clickCallback_) clickCallback_(this);
  } else {
    // The handler hears Canceled, yet the container is told Ended below, since the finger did lift
    // and its drag is over.
    notify(TouchEventType::Canceled);
  }
  // The click comes first: a scroll view around the widget sees the end afterwards.
  propagate(TouchEventType::Ended, touch);
}

void Widget::handleTouchCancelled(Touch& touch) {
  touchHeld_ = false;
  setHighlighted(false);
  notify(TouchEventType::Canceled);
  propagate(TouchEventType::Canceled, touch);
}

Widget* Widget::scrollingAncestor() const {
  for (Node* node = parent(); node; node = node->parent()) {
    auto* container = dynamic_cast<Widget*>(node);
    // The search stops at the first clipping widget, so with one scroll view inside another only
    // the inner one is told.
    if (container && container->clipsChildren()) return container;
  }
  return nullptr;
}

void Widget::propagate(TouchEventType type, Touch& touch) {
  // A widget that lets touches through is reached by the container's own listener instead.
  if (!swallow_) return;
  if (Widget* container = scrollingAncestor()) container->interceptTouchEvent(type, this, touch);
}

void Widget::describe(NodeDescription& description) const { description.enabled = enabled_; }

}  // namespace platform
