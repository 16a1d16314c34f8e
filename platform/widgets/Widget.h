#pragma once

#include <functional>
#include <memory>

#include "platform/core/Node.h"

namespace platform {

class Touch;
class TouchListener;

// The stages of a touch as a widget reports them. Ended means the finger was
// lifted on the widget; lifted elsewhere, or taken over by a scroll, it is Canceled.
enum class TouchEventType { Began, Moved, Ended, Canceled };

// A node that reacts to touches: it claims touches that start inside it
// (and inside every clipping container around it) while it is enabled.
class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  Widget();
  ~Widget() override;
  bool init() override;

  // Replaces the handler of every touch stage.
  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  // Replaces the handler of a click: a touch that began and ended on the widget.
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  // A disabled widget shows its disabled look and ignores touches.
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Whether the widget takes touches at all.
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // A swallowing widget (the default) keeps the touches it claims from widgets behind it.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallow_; }
  // True while a touch that began on the widget is held over it.
  bool isHighlighted() const { return highlighted_; }

  // True when a world point lies on the widget and inside every clipping container around it.
  bool hitTest(Vec2 worldPoint) const;
  // Ends the current press without a click (a scroll view took the touch over);
  // does nothing when no touch began on the widget.
  void cancelPress();

  // Whether this widget clips its children to its box (scroll views do).
  virtual bool clipsChildren() const { return false; }
  // Called by swallowing child widgets after they handle each stage of a touch.
  virtual void interceptTouchEvent(TouchEventType, Widget*, Touch&) {}

  const char* className() const override { return "Widget"; }
  void describe(NodeDescription& description) const override;

 protected:
  // Lets subclasses show pressed, normal and disabled looks.
  virtual void onStateChanged() {}
  void setHighlighted(bool highlighted);
  // Reports a touch stage to the handler.
  void notify(TouchEventType type);
  virtual bool handleTouchBegan(Touch& touch);
  virtual void handleTouchMoved(Touch& touch);
  virtual void handleTouchEnded(Touch& touch);
  virtual void handleTouchCancelled(Touch& touch);
  // A scroll at a world point; true when the widget took it (none does but scroll views).
  virtual bool handleScroll(Vec2, float) { return false; }

 private:
  void propagate(TouchEventType type, Touch& touch);
  Widget* scrollingAncestor() const;

  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  TouchListener* listener_ = nullptr;
  bool enabled_ = true;
  bool touchEnabled_ = false;
  bool swallow_ = true;
  bool highlighted_ = false;
  // A touch began on the widget and has not ended; it may be off the widget now.
  bool touchHeld_ = false;
  bool pressCancelled_ = false;
};

}  // namespace platform
