// The gift screen's calendar: drawing the month, the cells' taps, the
// dialogs and the banner's touch.
#include "gifts/CalendarMonth.h"
#include "gifts/GiftBallDialog.h"
#include "gifts/GiftDialog.h"
#include "gifts/GiftLayer.h"
#include "gifts/NoGiftDialog.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Touch.h"
#include "platform/services/Clock.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"

namespace {

platform::LocalTime now() { return platform::services().clock().localTime(); }

}  // namespace

// Redraws the title and all cells from dayGifts_ and monthOffset_, so monthArrived and
// claimArrived call it after they change the records.
void GiftLayer::displayMonthCal() {
  const platform::LocalTime today = now();
  monthLabel_->setString(CalendarMonth{today.year, today.month}.shifted(monthOffset_).title());
  const int day = now().day;
  // The grid has 30 cells whatever the month's length. On the 31st no index matches today, so no
  // cell gets today's lock.
  for (int index = 0; index < kCalendarDays; ++index) {
    platform::Button* cell = dayButton(index);
    cell->loadTextures(cellPicture(index, day));
    cell->setEnabled(true);
  }
}

// A stored record decides the picture before the date does. Without one, on the 5th of the current
// month, index 4 gives "gift_today_lock.png" and index 7 gives "gift_lock_1.png".
std::string GiftLayer::cellPicture(int index, int today) const {
  const auto& record = dayGifts_[static_cast<std::size_t>(index)];
  if (record) {
    switch (record->giftType) {
      case Gift::GIFT_ICECREAM:
        return "gift_icon_ball.png";
      case Gift::GIFT_COUPON:
        return "gift_icon_coupon.png";
      default:
        return "gift_icon_open.png";
    }
  }
  if (monthOffset_ == 0 && index + 1 == today) return "gift_today_lock.png";
  return "gift_lock_" + std::to_string(index % 2) + ".png";
}

// Only today's cell in the current month, while it has no record, sends a claim. Every other tap
// goes to showGift, which does nothing for an empty slot. An empty slot may also mean that the
// month has not arrived yet; the server then decides, and a refused claim changes nothing.
void GiftLayer::clickDate(int index) {
  if (index < 0 || index >= kCalendarDays) return;
  const bool todayUnclaimed = monthOffset_ == 0 && index + 1 == now().day && !dayGifts_[static_cast<std::size_t>(index)];
  if (!todayUnclaimed) {
    showGift(index);
    return;
  }
  const std::string udid = platform::services().store().getString(GameData::KEY_UDID);
  send(GiftProtocol::claimUrl(udid), [this, index](const std::vector<char>& body) { claimArrived(index, body); });
}

void GiftLayer::showGift(int index) {
  if (index < 0 || index >= kCalendarDays) return;
  const auto& record = dayGifts_[static_cast<std::size_t>(index)];
  if (!record) return;
  platform::log("gift type: %d", record->giftType);
  switch (record->giftType) {
    case Gift::GIFT_COUPON:
      giftDialog_->setGiftContent(record->description, record->imageUrl);
      giftDialog_->setVisible(true);
      break;
    case Gift::GIFT_NONE:
      noGiftDialog_->setVisible(true);
      break;
    case Gift::GIFT_ICECREAM:
      giftBallDialog_->setBallCount(record->addScore);
      giftBallDialog_->setVisible(true);
      break;
    // A gift of unknown kind has the open picture in its cell but no dialog to show.
    default:
      break;
  }
}

bool GiftLayer::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  // bannerLink_ is set before the picture has been downloaded, so both are checked: a banner
  // without a link or without a picture takes no touches.
  if (!isVisibleOnScreen() || bannerLink_.empty() || !bannerSprite_->hasPicture()) return false;
  // The picture's box on screen: its scaled size, standing on the sprite's position.
  const platform::Size size = bannerSprite_->contentSize();
  const float width = size.width * bannerSprite_->scaleX();
  const float height = size.height * bannerSprite_->scaleY();
  const platform::Vec2 foot = bannerSprite_->position();
  // The position is the middle of the bottom edge. A 320 x 50 picture at scale 0.5 on (160, 400)
  // covers x 80 to 240 and y 400 to 425.
  const platform::Rect banner{{foot.x - width / 2, foot.y}, {width, height}};
  if (!banner.containsPoint(convertToNodeSpace(touch.location()))) return false;
  platform::services().urlOpener().openUrl(bannerLink_);
  return true;
}

// The link opens when the touch begins, so its end has nothing left to do.
void GiftLayer::touchEnded(platform::Touch&, platform::TouchEvent&) {}
