#pragma once

#include <memory>

#include "platform/widgets/Layout.h"

namespace platform {

// A vertically scrolling window onto a taller inner container. Children
// added to the scroll view go into the inner container; its own content
// size is the visible window. It first shows the top of the inner container.
class ScrollView : public Layout {
 public:
  static std::unique_ptr<ScrollView> create();
  bool init() override;

  // The node that holds the scrolling content, y up from its bottom.
  Layout* innerContainer() const { return inner_; }
  // Resizes the scrolling content (never smaller than the window) and shows its top.
  void setInnerContainerSize(Size size);
  Size innerContainerSize() const;
  // Shows the top of the content.
  void jumpToTop();
  // Scrolls by an amount (positive shows content further down), kept within the content.
  void scrollBy(float dy);
  // How far the content is scrolled from its top (0 = top shown).
  float scrolledDistance() const;

  void setContentSize(Size size) override;
  const char* className() const override { return "ScrollView"; }
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch& touch) override;

 protected:
  void attachChild(std::unique_ptr<Node> child, int zOrder) override;
  bool handleTouchBegan(Touch& touch) override;
  void handleTouchMoved(Touch& touch) override;
  void handleTouchEnded(Touch& touch) override;
  void handleTouchCancelled(Touch& touch) override;
  // A scroll over the window moves the content as a drag would, unless a finger drags it now.
  bool handleScroll(Vec2 location, float dy) override;

 private:
  float lowestInnerY() const;
  void follow(Touch& touch);
  void startDragIfFar(Touch& touch);

  Layout* inner_ = nullptr;
  bool dragging_ = false;
};

}  // namespace platform
