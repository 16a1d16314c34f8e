/*
 * Builds the gift calendar screen and keeps it in step with the game server. init lays out the
 * parts, then sends the first requests; the title stays empty and the cells locked until a month
 * reply is drawn. Requests go out through send, and a usable month or claim reply fills dayGifts_,
 * from which the cells and dialogs are then drawn. A claim is remembered before it is sent, so a
 * later month reply can settle one whose own reply was lost.
 */
#include "gifts/GiftLayer.h"

#include <algorithm>
#include <string>

#include "gifts/CalendarDay.h"
#include "gifts/CalendarMonth.h"
#include "gifts/GiftClaims.h"
#include "gifts/GiftBallDialog.h"
#include "gifts/GiftDialog.h"
#include "gifts/NoGiftDialog.h"
#include "gifts/PictureDownload.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/core/Touch.h"
#include "platform/services/Clock.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"
#include "state/Utils.h"
#include "ui/ScreenPanel.h"

using platform::Vec2;

namespace {

// The room the banner's height and width are worked out from; a fixed figure, not read from the
// container's art.
constexpr platform::Size kContainerSize{250, 360};
// The widest a banner is shown: the container less its border either side.
constexpr float kBannerWidth = kContainerSize.width - 20;
// The gap between the bottom of the layout area and the lower edge of the month background.
constexpr float kMonthBackgroundBottom = 65;
constexpr float kMonthLabelFontSize = 20;
constexpr platform::Color4B kMonthLabelColour{0, 0, 255, 255};
// Cells per row times rows must equal kCalendarDays (5 x 6 = 30), since dayButtons_ has one slot
// for each day and is filled without a range check.
constexpr int kCellsPerRow = 5;
constexpr int kCellRows = 6;
constexpr float kArrowScale = 0.6f;
constexpr float kLogoScale = 0.8f;

// Two pictures alternate by index. Because a row has an odd number of cells, the parity also flips
// from one row to the next: cell 0 gets picture 0 and cell 5, right below it, picture 1, which
// makes a checkerboard.
std::string lockedCellPicture(int index) { return "gift_lock_" + std::to_string(index % 2) + ".png"; }

// The device's local date decides which cell is today's and which day a claim is remembered under.
platform::LocalTime now() { return platform::services().clock().localTime(); }

}  // namespace

std::unique_ptr<GiftLayer> GiftLayer::create() { return platform::makeNode<GiftLayer>(); }

GiftLayer::~GiftLayer() = default;

// The cells and arrows are placed from the month background's box, and the arrows also from the
// date bar's height, so the stages must run in this order. A stage whose art is missing ends init
// with false.
bool GiftLayer::init() {
  if (!Layer::init()) return false;
  area_ = platform::Stage::current().layoutRect();

  const platform::Rect monthBackground = addCalendarFrame();
  if (monthBackground.size.width <= 0) return false;
  const float dateBarHeight = addDateBarAndBanner(monthBackground);
  if (dateBarHeight <= 0) return false;
  if (!addDayCells(monthBackground) || !addLogoAndArrows(monthBackground, dateBarHeight) || !addDialogs()) return false;
  // Last, because the reply handlers use the label, cells, banner and dialogs through plain
  // pointers that the stages above have set.
  contactServer();
  return true;
}

// The container and the month background; the latter's box, empty when art is missing.
platform::Rect GiftLayer::addCalendarFrame() {
  auto container = makeScreenPanel("bg_gift_container.png");
  auto monthBackground = platform::Sprite::create("gift_month_bg.png");
  if (!container || !monthBackground) return {};
  const float middleX = area_.midX();
  addChild(std::move(container), 0, "giftContainer");

  monthBackground->setPosition(middleX,
                               area_.minY() + kMonthBackgroundBottom + monthBackground->contentSize().height / 2);
  // The sprite has been moved into the layer, so its box is read through the pointer addChild
  // returns, once the position is set.
  return addChild(std::move(monthBackground), 0, "monthBackground")->boundingBox();
}

// The date bar on the month background, the banner standing on the bar, and
// the month title; the bar's height, 0 when its art is missing.
float GiftLayer::addDateBarAndBanner(const platform::Rect& monthBackground) {
  auto dateBar = platform::Sprite::createWithSpriteFrameName("gift_date_bar.png");
  if (!dateBar) return 0;
  const float barHeight = dateBar->contentSize().height;
  // The bar sits 5 above the background. addLogoAndArrows works out the same height again for the
  // arrows, so the two sums must change together.
  const Vec2 barPosition{monthBackground.midX(), monthBackground.maxY() + 5 + barHeight / 2};
  dateBar->setPosition(barPosition);

  auto label = platform::Label::createWithSystemFont("", kMonthLabelFontSize);
  label->setTextColor(kMonthLabelColour);
  label->setPosition(barPosition);

  auto banner = platform::Sprite::create();
  // Anchored at the middle of its bottom edge, the banner grows upwards from the bar when
  // bannerPictureArrived scales it; touchBegan relies on the same foot point.
  banner->setAnchorPoint({0.5f, 0});
  banner->setPosition(barPosition.x, barPosition.y + barHeight / 2);
  auto listener = std::make_unique<platform::TouchListener>();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchEnded(touch, event); };

  bannerSprite_ = addChild(std::move(banner), 0, "bannerSprite");
  bannerSprite_->addTouchListener(std::move(listener));
  addChild(std::move(dateBar), 0, "dateBar");
  monthLabel_ = addChild(std::move(label), 0, "monthLabel");
  return barHeight;
}

// 30 cells, five a row in reading order, disabled until the first month is drawn.
bool GiftLayer::addDayCells(const platform::Rect& monthBackground) {
  // The 12 taken off leaves a margin around the grid. With a background 262 wide, a cell is (262 -
  // 12) / 5 = 50 wide.
  const float cellWidth = (monthBackground.size.width - 12) / kCellsPerRow;
  const float cellHeight = (monthBackground.size.height - 12) / kCellRows;
  for (int row = 0; row < kCellRows; ++row) {
    for (int column = 0; column < kCellsPerRow; ++column) {
      // Row 2, column 3 gives 13, the cell of day 14.
      const int index = row * kCellsPerRow + column;
      auto cell = platform::Button::create(lockedCellPicture(index));
      if (!cell) return false;
      // The anchor is the middle of the right edge, so x is where the cell ends: with cells 50
      // wide, column 0 ends 52 from the background's left edge and column 4 ends at 252.
      cell->setAnchorPoint({1, 0.5f});
      cell->setPosition(monthBackground.minX() + static_cast<float>(column + 1) * cellWidth + 2,
                        monthBackground.maxY() - static_cast<float>(row) * cellHeight - 25);
      cell->addClickEventListener([this, index](platform::Widget*) { clickDate(index); });
      cell->setEnabled(false);
      // The layer owns the cell and dayButtons_ only points at it. The node name counts from 1,
      // the slot from 0.
      dayButtons_[static_cast<std::size_t>(index)] = addChild(std::move(cell), 0, "day_" + std::to_string(index + 1));
    }
  }
  return true;
}

// The logo at the top, then the arrows either side of the date bar.
bool GiftLayer::addLogoAndArrows(const platform::Rect& monthBackground, float dateBarHeight) {
  auto logo = platform::Sprite::createWithSpriteFrameName("game_bg_logo.png");
  auto previous = platform::Button::create("gift_top_left_nor.png", "gift_top_left_pre.png");
  auto next = platform::Button::create("gift_top_right_nor.png", "gift_top_right_pre.png");
  if (!logo || !previous || !next) return false;

  logo->setScale(kLogoScale);
  logo->setPosition(area_.midX(), area_.maxY() - logo->contentSize().height / 2);
  // What the container has left above the date bar. A background 250 tall and a bar of 30 leave
  // 360 - 250 - 30 - 25 = 55; with a background of 310 the result is -5, and bannerPictureArrived
  // then shows no banner.
  bannerHeight_ = static_cast<int>(kContainerSize.height - monthBackground.size.height - dateBarHeight - 25);
  addChild(std::move(logo), 0, "logo");

  const float barY = monthBackground.maxY() + 5 + dateBarHeight / 2;
  previous->setScale(kArrowScale);
  previous->setPosition(area_.minX() + 10 + previous->contentSize().width / 2, barY);
  // Only the offset changes at once; the title and cells follow when monthArrived draws the reply.
  previous->addClickEventListener([this](platform::Widget*) {
    monthOffset_ -= 1;
    updateMonthCal();
  });
  addChild(std::move(previous), 0, "previousMonth");

  next->setScale(kArrowScale);
  next->setPosition(area_.maxX() - 10 - next->contentSize().width / 2, barY);
  next->addClickEventListener([this](platform::Widget*) {
    monthOffset_ += 1;
    updateMonthCal();
  });
  addChild(std::move(next), 0, "nextMonth");
  return true;
}

// The three dialogs, hidden until a gift is shown.
bool GiftLayer::addDialogs() {
  auto coupon = GiftDialog::create();
  auto noGift = NoGiftDialog::create();
  auto balls = GiftBallDialog::create();
  if (!coupon || !noGift || !balls) return false;
  // The casts give the list a single element type, as the three pointers are of different classes.
  for (platform::Node* dialog : {static_cast<platform::Node*>(coupon.get()), static_cast<platform::Node*>(noGift.get()),
                                 static_cast<platform::Node*>(balls.get())}) {
    dialog->setPosition(0, 0);
    dialog->setVisible(false);
  }
  giftDialog_ = addChild(std::move(coupon), 0, "giftDialog");
  noGiftDialog_ = addChild(std::move(noGift), 0, "noGiftDialog");
  giftBallDialog_ = addChild(std::move(balls), 0, "giftBallDialog");
  return true;
}

// The calendar: drawing the month, the cells' taps, the dialogs and the banner's touch.

void GiftLayer::displayMonthCal() {
  // Draws from dayGifts_ as it stands, so callers update the records first.
  const platform::LocalTime today = now();
  monthLabel_->setString(CalendarMonth{today.year, today.month}.shifted(monthOffset_).title());
  const int day = now().day;
  for (int index = 0; index < kCalendarDays; ++index) {
    platform::Button* cell = dayButton(index);
    cell->loadTextures(cellPicture(index, day));
    cell->setEnabled(true);
  }
}

// A record decides the picture before the date does, so today's cell shows its gift once claimed.
// A null gift and a kind the game does not know both fall to the opened picture. With no records
// on the 14th and offset 0, index 13 gets the picture for today and the other cells the plain
// locks.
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
  return lockedCellPicture(index);
}

// A tap claims only in the current month, on the cell of today's local date, and while that cell
// has no record. On the 14th that is index 13 at offset 0; the same cell at offset -1 goes to
// showGift instead.
void GiftLayer::clickDate(int index) {
  if (index < 0 || index >= kCalendarDays) return;
  const platform::LocalTime date = now();
  const bool todayUnclaimed = monthOffset_ == 0 && index + 1 == date.day && !dayGifts_[static_cast<std::size_t>(index)];
  if (!todayUnclaimed) {
    showGift(index);
    return;
  }
  // Built from the date read above, so the cell checked and the day remembered cannot fall on
  // either side of midnight.
  const std::string day = CalendarDay{date.year, date.month, date.day}.text();
  // Remembered before it goes out, so a claim the server records is credited even when its reply is lost.
  GiftClaims::remember(day);
  // index and day are held by value until the reply comes, so the gift is booked to the cell and
  // day that were tapped even if the date has changed since.
  send(GiftProtocol::claimUrl(storedIdentity()),
       [this, index, day](const std::vector<char>& body) { claimArrived(index, day, body); });
}

// Reads the gift from dayGifts_ alone, so a caller with a new one must store it there first.
void GiftLayer::showGift(int index) {
  if (index < 0 || index >= kCalendarDays) return;
  const auto& record = dayGifts_[static_cast<std::size_t>(index)];
  if (!record) return;
  platform::debugLog("gift type: %d", record->giftType);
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
    // A kind the game does not know has an opened picture on its cell but no dialog.
    default:
      break;
  }
}

bool GiftLayer::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  // bannerArrived sets the link before the picture has been downloaded, so both are tested: a
  // touch counts only when there is a picture to hit and an address to open.
  if (!isVisibleOnScreen() || bannerLink_.empty() || !bannerSprite_->hasPicture()) return false;
  // The picture's box on screen: its scaled size, standing on the sprite's position.
  const platform::Size size = bannerSprite_->contentSize();
  const float width = size.width * bannerSprite_->scaleX();
  const float height = size.height * bannerSprite_->scaleY();
  const platform::Vec2 foot = bannerSprite_->position();
  // A picture of 400 x 100 at scale 0.5 with its foot at (160, 300) covers x 60 to 260 and y 300
  // to 350.
  const platform::Rect banner{{foot.x - width / 2, foot.y}, {width, height}};
  // The sprite's position is in this layer's coordinates, so the touch is converted to them before
  // the test.
  if (!banner.containsPoint(convertToNodeSpace(touch.location()))) return false;
  platform::services().urlOpener().openUrl(bannerLink_);
  return true;
}

// Nothing is left to do here, as touchBegan has already opened the link.
void GiftLayer::touchEnded(platform::Touch&, platform::TouchEvent&) {}

// The server protocol: the requests the screen sends and what each reply changes.

void GiftLayer::contactServer() {
  if (!Utils::hasServer()) {
    platform::log("gifts: no gift server is set (--server or GLACIMO_SERVER); the calendar stays empty");
    return;
  }
  send(GiftProtocol::bannerUrl(), [this](const std::vector<char>& body) { bannerArrived(body); });
  const std::string stored = platform::services().store().getString(GameData::KEY_UDID);
  // Only reported here: storedIdentity reads such a text as empty, which leads to the request for
  // a new one below.
  if (!stored.empty() && !GiftProtocol::isIdentity(stored)) {
    platform::log("gifts: the stored identity (%zu characters) is not one the game sends; asking for a new one",
                  stored.size());
  }
  // A month request carries the identity, so without one it waits: identityArrived asks for the
  // month after storing what the server issued.
  if (storedIdentity().empty()) {
    requestIdentity();
  } else {
    updateMonthCal();
  }
}

void GiftLayer::requestIdentity() {
  send(GiftProtocol::identityUrl(), [this](const std::vector<char>& body) { identityArrived(body); });
}

// Reached when a claim is refused for its identity. The claim is not sent again by itself; the
// reply with the new identity leads to a fresh month request through identityArrived.
void GiftLayer::renewIdentity() {
  const std::string old = storedIdentity();
  if (identityRenewed_) {
    platform::log("gift server: it does not know identity \"%s\" either; no other is asked for until the next start",
                  old.c_str());
    return;
  }
  // Set before the request goes out, so a further refusal stops above and the game cannot go round
  // in a loop of new identities.
  identityRenewed_ = true;
  // The old identity stays in the log, so the claims made under it can still be looked up.
  platform::log("gift server: it does not know identity \"%s\"; asking for a new one", old.c_str());
  requestIdentity();
}

std::string GiftLayer::storedIdentity() {
  std::string stored = platform::services().store().getString(GameData::KEY_UDID);
  return GiftProtocol::isIdentity(stored) ? stored : std::string();
}

void GiftLayer::send(const std::string& url, std::function<void(const std::vector<char>&)> handle) {
  // The handlers hold a plain this. The weak pointer expires when the layer's lifetime_ is
  // destroyed, so a reply that comes later is dropped instead of running on a dead object.
  std::weak_ptr<int> alive = lifetime_;
  platform::services().http().get(url, [alive, handle = std::move(handle)](bool succeeded, std::vector<char> body) {
    // A failed request ends here: no handler runs and nothing is sent again.
    if (succeeded && !alive.expired()) handle(body);
  });
}

void GiftLayer::updateMonthCal() {
  // The arrows call this whether or not a server is set.
  if (!Utils::hasServer()) return;
  send(GiftProtocol::monthUrl(monthOffset_, storedIdentity()), [this](const std::vector<char>& body) { monthArrived(body); });
}

void GiftLayer::identityArrived(const std::vector<char>& body) {
  const auto reply = GiftProtocol::readIdentity(body);
  if (!reply) return;
  // A reply may carry no identity; the stored one then stays and the month is still asked for.
  if (reply->udid) {
    const std::string old = storedIdentity();
    if (!old.empty() && old != *reply->udid) platform::log("gifts: a new identity replaces \"%s\"", old.c_str());
    // Stored before updateMonthCal, which reads the identity back from the store for its address.
    platform::services().store().setString(GameData::KEY_UDID, *reply->udid);
  }
  updateMonthCal();
}

void GiftLayer::monthArrived(const std::vector<char>& body) {
  const auto records = GiftProtocol::readRecords(body);
  // An unusable reply leaves the month on screen and the remembered claims as they were.
  if (!records) return;
  // Works on the dated records, because monthOf keeps only the day number of each date.
  const std::vector<CalendarDay> credited = GiftClaims::reconcile(*records);
  dayGifts_ = GiftProtocol::monthOf(*records);
  displayMonthCal();
  for (const CalendarDay& day : credited) {
    platform::log("gifts: the server recorded the claim of %s, whose reply never arrived; its gift is credited now",
                  day.text().c_str());
    // showGift reads dayGifts_, so this must follow the assignment above. Day 14 is index 13.
    showGift(day.day - 1);
  }
}

void GiftLayer::claimArrived(int index, const std::string& day, const std::vector<char>& body) {
  auto reply = GiftProtocol::readClaim(body);
  // The day is neither credited nor settled here, so a later month reply can still account for the
  // claim.
  if (!reply) return;
  if (reply->refused) {
    claimRefused(*reply);
    return;
  }
  // readClaim lets an ice cream gift through only with a score; for the other kinds it reads none,
  // so there is nothing to credit.
  if (reply->gift.giftType == Gift::GIFT_ICECREAM) {
    GiftClaims::credit(day, reply->gift.addScore);
  } else {
    GiftClaims::settle(day);
  }
  // Stored before the two calls below, which both read it from dayGifts_.
  dayGifts_[static_cast<std::size_t>(index)] = std::move(reply->gift);
  showGift(index);
  displayMonthCal();
}

void GiftLayer::claimRefused(const ClaimReply& reply) {
  if (reply.unknownIdentity) {
    renewIdentity();
    return;
  }
  // The server holds today's claim, maybe one whose reply was lost: its records tell, and credit it if so.
  updateMonthCal();
}

void GiftLayer::bannerArrived(const std::vector<char>& body) {
  const auto banner = GiftProtocol::readBanner(body);
  // Without a picture there is nothing to tap, so the link is not kept either.
  if (!banner || banner->pictureUrl.empty()) return;
  bannerLink_ = banner->link;
  downloadPicture(banner->pictureUrl, lifetime_,
                  [this](std::shared_ptr<platform::Texture> texture) { bannerPictureArrived(std::move(texture)); });
}

void GiftLayer::bannerPictureArrived(std::shared_ptr<platform::Texture> texture) {
  // On screens whose art is large for the layout the calendar leaves no height for the banner.
  if (bannerHeight_ <= 0) {
    platform::log("gifts: no room for the banner above the calendar (height %d); not shown", bannerHeight_);
    return;
  }
  // touchBegan turns touches away while the sprite has no picture, even though the link is set.
  if (!texture) {
    bannerSprite_->clearPicture();
    return;
  }
  bannerSprite_->setSpriteFrame(platform::SpriteFrame::wholeTexture(std::move(texture)));
  // As tall as the room above the calendar, unless that would make it wider than the container.
  const platform::Size picture = bannerSprite_->contentSize();
  // With a height of 55 and a width limit of 230, a 400 x 100 picture gets min(0.55, 0.575) = 0.55
  // and is shown 220 x 55; a 600 x 100 one gets about 0.383 and is shown 230 wide and 38 tall.
  bannerSprite_->setScale(std::min(static_cast<float>(bannerHeight_) / picture.height, kBannerWidth / picture.width));
}
