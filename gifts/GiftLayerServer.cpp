// The gift screen's side of the server protocol: the requests it sends and
// what each reply changes.
#include <climits>

#include "gifts/GiftLayer.h"
#include "gifts/PictureDownload.h"
#include "platform/bignum/BigNumber.h"
#include "platform/core/Sprite.h"
#include "platform/core/Texture.h"
#include "platform/services/HttpClient.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "state/GameData.h"
#include "state/StateChange.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"

// The banner needs no identity and is asked for at once. The month request carries the identity,
// so without a stored one it waits until identityArrived has handled the reply.
void GiftLayer::contactServer() {
  if (!Utils::hasServer()) {
    platform::log("gifts: no gift server is set (--server or GLACIMO_SERVER); the calendar stays empty");
    return;
  }
  send(GiftProtocol::bannerUrl(), [this](const std::vector<char>& body) { bannerArrived(body); });
  if (platform::services().store().getString(GameData::KEY_UDID).empty()) {
    send(GiftProtocol::identityUrl(), [this](const std::vector<char>& body) { identityArrived(body); });
  } else {
    updateMonthCal();
  }
}

// Handlers capture the layer as a plain pointer, so the reply is passed on only while lifetime_
// still exists. A failed request calls no handler and leaves the screen as it was.
void GiftLayer::send(const std::string& url, std::function<void(const std::vector<char>&)> handle) {
  std::weak_ptr<int> alive = lifetime_;
  platform::services().http().get(url, [alive, handle = std::move(handle)](bool succeeded, std::vector<char> body) {
    if (succeeded && !alive.expired()) handle(body);
  });
}

void GiftLayer::updateMonthCal() {
  if (!Utils::hasServer()) return;
  const std::string udid = platform::services().store().getString(GameData::KEY_UDID);
  send(GiftProtocol::monthUrl(monthOffset_, udid), [this](const std::vector<char>& body) { monthArrived(body); });
}

void GiftLayer::identityArrived(const std::vector<char>& body) {
  const auto reply = GiftProtocol::readIdentity(body);
  if (!reply) return;
  // Stored before updateMonthCal, which reads the identity back from the store. A reply without
  // one leaves the store alone, and the month is still requested.
  if (reply->udid) platform::services().store().setString(GameData::KEY_UDID, *reply->udid);
  updateMonthCal();
}

void GiftLayer::monthArrived(const std::vector<char>& body) {
  auto month = GiftProtocol::readMonth(body);
  if (!month) return;
  // The whole month is replaced at once, so no day of the earlier records remains. An unreadable
  // reply has returned above and keeps the calendar as it was.
  dayGifts_ = std::move(*month);
  displayMonthCal();
}

// The index was range-checked in clickDate before the request went out, so it is used here
// directly.
void GiftLayer::claimArrived(int index, const std::vector<char>& body) {
  auto reply = GiftProtocol::readClaim(body);
  if (!reply || reply->refused) return;
  if (reply->gift.giftType == Gift::GIFT_ICECREAM) credit(reply->gift.addScore);
  // The record must be in its slot before the next two calls, since showGift and displayMonthCal
  // both read dayGifts_.
  dayGifts_[static_cast<std::size_t>(index)] = std::move(reply->gift);
  showGift(index);
  displayMonthCal();
}

void GiftLayer::credit(int balls) {
  // The balance counts hundredths of a ball, worked out in 32 bits as the server's figures are.
  if (balls < 0 || balls > INT_MAX / 100) {
    platform::log("gifts: a gift of %d balls is out of range; nothing credited", balls);
    return;
  }
  const StateChange change;
  platform::KeyValueStore& store = change.store();
  const platform::BigNumber total = readStoredNumber(store, GameData::KEY_TOTAL_BALL) + platform::BigNumber(balls * 100);
  writeStoredNumber(store, GameData::KEY_TOTAL_BALL, total);
}

void GiftLayer::bannerArrived(const std::vector<char>& body) {
  const auto banner = GiftProtocol::readBanner(body);
  // Without a usable picture address the link is not kept either, as there would be nothing to
  // touch.
  if (!banner || banner->pictureUrl.empty()) return;
  // The link may be empty when its address was rejected; the picture is then shown, but touchBegan
  // declines touches on it.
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
  // A null texture means the download succeeded but its bytes were no picture, so any earlier
  // banner picture is removed.
  if (!texture) {
    bannerSprite_->clearPicture();
    return;
  }
  bannerSprite_->setSpriteFrame(platform::SpriteFrame::wholeTexture(std::move(texture)));
  // Set after the new frame, because the scale is worked out from that picture's own height: 100
  // high with a bannerHeight_ of 50 gives 0.5.
  bannerSprite_->setScale(static_cast<float>(bannerHeight_) / bannerSprite_->contentSize().height);
}
