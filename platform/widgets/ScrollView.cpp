/*
 * Scrolls by moving one inner panel behind a clipping window. Touches arrive from the view's own
 * listener or, through interceptTouchEvent, from a swallowing widget inside it, and both ways feed
 * the same drag handling. Once the finger has gone far enough, presses held inside are cancelled
 * and the content follows it.
 */
#include "platform/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Touch.h"

namespace platform {

namespace {
// A finger that moves less than this is still a tap on what it touched.
constexpr float kDragThreshold = 8;
}  // namespace

std::unique_ptr<ScrollView> ScrollView::create() { return makeNode<ScrollView>(); }

bool ScrollView::init() {
  Layout::init();
  setClippingEnabled(true);
  setTouchEnabled(true);
  auto inner = Layout::create();
  inner_ = inner.get();
  // Goes past this class's own attachChild, which, with inner_ already set, would add the panel to
  // itself.
  Node::attachChild(std::move(inner), 0);
  return true;
}

void ScrollView::attachChild(std::unique_ptr<Node> child, int zOrder) {
  if (inner_) {
    inner_->addChild(std::move(child), zOrder);
  } else {
    Layout::attachChild(std::move(child), zOrder);
  }
}

void ScrollView::setContentSize(Size size) {
  Layout::setContentSize(size);
  // Grows the inner panel if the new window is larger than it, and so also returns the scroll to
  // the top.
  if (inner_) setInnerContainerSize(inner_->contentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
  const Size window = contentSize();
  inner_->setContentSize({std::max(size.width, window.width), std::max(size.height, window.height)});
  jumpToTop();
}

Size ScrollView::innerContainerSize() const { return inner_->contentSize(); }

// The panel's y with the top shown: a window 300 high over content 1000 high gives -700, and y = 0
// shows the bottom. The content is never shorter than the window, so this stays at or below 0, as
// the clamp in scrollBy needs.
float ScrollView::lowestInnerY() const { return contentSize().height - inner_->contentSize().height; }

void ScrollView::jumpToTop() { inner_->setPosition(0, lowestInnerY()); }

void ScrollView::scrollBy(float dy) {
  const float y = std::clamp(inner_->position().y + dy, lowestInnerY(), 0.0f);
  inner_->setPosition(inner_->position().x, y);
}

float ScrollView::scrolledDistance() const { return inner_->position().y - lowestInnerY(); }

void ScrollView::startDragIfFar(Touch& touch) {
  if (dragging_) return;
  const Vec2 moved = touch.location() - touch.startLocation();
  // Distance counts in any direction: a move of (6, 6) is about 8.5 long and starts a drag, though
  // neither axis reaches 8.
  if (std::hypot(moved.x, moved.y) < kDragThreshold) return;
  dragging_ = true;
  // The finger is scrolling now, not pressing whatever it started on, even
  // if it has slid off that widget meanwhile.
  inner_->walk([](Node& node) {
    if (auto* widget = dynamic_cast<Widget*>(&node)) widget->cancelPress();
  });
}

void ScrollView::follow(Touch& touch) {
  startDragIfFar(touch);
  if (dragging_) scrollBy(touch.delta().y);
}

bool ScrollView::handleTouchBegan(Touch& touch) {
  if (!Widget::handleTouchBegan(touch)) return false;
  dragging_ = false;
  return true;
}

void ScrollView::handleTouchMoved(Touch& touch) {
  follow(touch);
  notify(TouchEventType::Moved);
}

void ScrollView::handleTouchEnded(Touch& touch) {
  (void)touch;
  dragging_ = false;
  setHighlighted(false);
  notify(TouchEventType::Ended);
}

void ScrollView::handleTouchCancelled(Touch& touch) {
  (void)touch;
  dragging_ = false;
  setHighlighted(false);
  notify(TouchEventType::Canceled);
}

bool ScrollView::handleScroll(Vec2 location, float dy) {
  if (!isEnabled() || !isTouchEnabled() || !isVisibleOnScreen() || !hitTest(location)) return false;
  // A scroll during a drag is still claimed, but only the finger moves the content.
  if (!dragging_) scrollBy(dy);
  return true;
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget*, Touch& touch) {
  switch (type) {
    case TouchEventType::Began:
      // The child claimed this touch, so handleTouchBegan does not run here and the drag is reset
      // in its place.
      dragging_ = false;
      notify(TouchEventType::Began);
      break;
    case TouchEventType::Moved:
      handleTouchMoved(touch);
      break;
    case TouchEventType::Ended:
      handleTouchEnded(touch);
      break;
    case TouchEventType::Canceled:
      handleTouchCancelled(touch);
      break;
  }
}

}  // namespace platform
