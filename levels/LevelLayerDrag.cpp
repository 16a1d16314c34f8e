// The drawer's handle: a tap toggles the drawer, a drag follows the finger.
#include <cmath>

#include "levels/LevelLayer.h"
#include "platform/core/Sprite.h"
#include "platform/core/Touch.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuItem.h"
#include "state/TutorialStep.h"

namespace {

// A finger that goes back further than this against the drawer's course turns it round.
constexpr float kReversal = 60;
// The handle's touch area reaches this far past its left and bottom edges.
constexpr float kHandleMargin = 5;

}  // namespace

void LevelLayer::listenForDrags() {
  auto listener = std::make_unique<platform::TouchListener>();
  // Not swallowed: the list and the factory below still see the touch.
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); };
  listener->onTouchMoved = [this](platform::Touch& touch, platform::TouchEvent& event) { touchMoved(touch, event); };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchEnded(touch, event); };
  listener->onTouchCancelled = listener->onTouchEnded;
  addTouchListener(std::move(listener));
}

bool LevelLayer::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  if (!isVisible() || !parent() || !parent()->isVisible()) return false;
  const platform::Vec2 handle = drawerHandle_->position();
  const platform::Size size = drawerHandle_->contentSize();
  // The area ends exactly at the handle's right and top edges.
  const platform::Rect area{{handle.x - size.width / 2 - kHandleMargin, handle.y - size.height / 2 - kHandleMargin},
                            {size.width + kHandleMargin, size.height + kHandleMargin}};
  if (!area.containsPoint(convertToNodeSpace(touch.location()))) return false;
  const int step = platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP);
  if (step <= TutorialStep::DRAWER_HINT_PAGE) return false;

  if (step == TutorialStep::DRAWER_PAGE) {
    drawerHandle_->setEnabled(true);
    tutPage_->setVisible(true);
    tutConfirmButton_->setVisible(true);
  }
  if (step == TutorialStep::FIRST_PURCHASE) tutHand_->setVisible(true);
  // The handle on the right half means the drawer is closed and is to open.
  const bool onRightHalf = touch.location().x - visibleOrigin_.x > visibleSize_.width / 2;
  dragDirection_ = onRightHalf ? -1 : 1;
  return true;
}

void LevelLayer::touchMoved(platform::Touch& touch, platform::TouchEvent&) {
  float dx = touch.location().x - touch.previousLocation().x;
  const float listWidth = levelList_->contentSize().width;
  const platform::Vec2 at = position();
  // Never further left than the list's width while dragging; no limit to the right.
  if (at.x + dx < -listWidth) dx = -(at.x + listWidth);
  setPosition(at.x + dx, at.y);

  if (static_cast<float>(dragDirection_) * dx >= 0) return;
  reverseDistance_ += dx;
  if (std::fabs(reverseDistance_) > kReversal) {
    dragDirection_ = -dragDirection_;
    reverseDistance_ = 0;
  }
}

void LevelLayer::touchEnded(platform::Touch&, platform::TouchEvent&) {
  stopAllActions();
  // "gotoLeft" and "gotoRight" are the game's own log lines.
  if (dragDirection_ <= 0) {
    platform::log("gotoLeft");
    slideTo(openX());
  } else {
    platform::log("gotoRight");
    slideTo(0);
  }
  dragDirection_ = 0;
  reverseDistance_ = 0;
}
