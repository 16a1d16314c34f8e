#include "social/ShareDialog.h"

#include <cstdio>

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/services/Clock.h"
#include "platform/services/FacebookShare.h"
#include "platform/services/HostBridge.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/MessageBox.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"
#include "state/ShareBoost.h"
#include "state/Utils.h"

using platform::Vec2;

namespace {

constexpr platform::Size kBoxSize{240, 190};
// A little larger than the box, so a touch on its rim still counts as inside.
constexpr platform::Size kModalSize{250, 200};
constexpr const char* kShareText = "Glacimo工廠好好玩喔！快點下載跟我一起玩！";
// LINE gives no answer: the boost starts this long after the host took the share.
constexpr float kLineWaitSeconds = 5;
constexpr const char* kLineWaitKey = "lineShareWait";

std::int64_t now() { return platform::services().clock().unixSeconds(); }

// The dialog's text for a boost ending at end, read at the time at.
std::string statusText(std::int64_t end, std::int64_t at) {
  char text[128];
  switch (share_boost::stateAt(end, at)) {
    case share_boost::State::Boosting: {
      const auto left = static_cast<unsigned long>(end - at);
      std::snprintf(text, sizeof text, "加倍中\n還有%lu分%lu秒結束", left / 60, left % 60);
      return text;
    }
    case share_boost::State::CoolingDown: {
      const auto left = static_cast<unsigned long>(end + share_boost::COOL_DOWN_SECONDS - at);
      std::snprintf(text, sizeof text, "暫時無法加倍\n回復時間還有%lu:%02lu", left / 60, left % 60);
      return text;
    }
    case share_boost::State::Ready:
      break;
  }
  return "分享後可加倍\n3分鐘以內冰淇淋生產變1.5倍";
}

platform::FacebookShare::Parameters facebookParameters() {
  return {{"dialog", "shareLink"},
          {"url", Utils::SITE_URL},
          {"link", Utils::SITE_URL},
          {"text", kShareText},
          {"description", kShareText},
          {"message", kShareText},
          {"caption", kShareText},
          {"action_type", "glacimo:share"},
          {"preview_property_name", "game"}};
}

}  // namespace

std::unique_ptr<ShareDialog> ShareDialog::create() { return platform::makeNode<ShareDialog>(); }

ShareDialog::~ShareDialog() = default;

bool ShareDialog::init() {
  if (!Layer::init()) return false;
  const platform::Stage& stage = platform::Stage::current();
  centre_ = stage.visibleCentre();

  auto background = platform::NineSliceSprite::createWithSpriteFrameName("dialog_share_bg.png");
  auto close = platform::Button::create("btn_close_nor.png", "btn_close_pre.png");
  // Greyed while sharing is shut, so the player sees why a press does nothing.
  auto facebook = platform::Button::create("btn_share_fb.png", "btn_share_fb_pre.png", "btn_share_fb_dis.png");
  auto line = platform::Button::create("btn_share_line.png", "btn_share_line_pre.png", "btn_share_line_dis.png");
  if (!background || !close || !facebook || !line) return false;

  background->setContentSize(kBoxSize);
  background->setPosition(centre_);
  addChild(std::move(background), 0, "shareBackground");

  auto status = platform::Label::createWithSystemFont("", 20, 200);
  status->setPosition(centre_ + Vec2{0, 35});
  status->setTextColor({255, 26, 146, 255});
  statusLabel_ = addChild(std::move(status), 0, "shareStatus");

  close->setAnchorPoint({1, 1});
  close->setPosition(centre_ + Vec2{kBoxSize.width / 2, kBoxSize.height / 2});
  close->addClickEventListener([this](platform::Widget*) { setVisible(false); });
  addChild(std::move(close), 0, "shareCloseButton");

  facebook->setPosition(centre_ + Vec2{-40, -40});
  facebook->addClickEventListener([this](platform::Widget*) { shareOnFacebook(); });
  facebookButton_ = addChild(std::move(facebook), 0, "shareFacebookButton");
  line->setPosition(centre_ + Vec2{40, -40});
  line->addClickEventListener([this](platform::Widget*) { shareOnLine(); });
  lineButton_ = addChild(std::move(line), 0, "shareLineButton");

  auto listener = std::make_unique<platform::TouchListener>();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchDone(touch, event); };
  // Nor does a scroll reach the shop under the open dialog.
  listener->onScroll = [this](Vec2, float) { return isVisibleOnScreen(); };
  addTouchListener(std::move(listener));
  // Hidden or not, the dialog follows the clock, so it is right whenever it shows.
  scheduleUpdate();
  update(0);
  return true;
}

void ShareDialog::update(float) {
  const std::int64_t at = now();
  const platform::KeyValueStore& store = platform::services().store();
  // Both checks run, so the watch always holds the revision last shown.
  const bool storeChanged = watch_.changed(store);
  if (!storeChanged && at == shownAt_) return;
  shownAt_ = at;
  const std::int64_t end = share_boost::storedEnd(store, at);
  statusLabel_->setString(statusText(end, at));
  const bool ready = share_boost::stateAt(end, at) == share_boost::State::Ready;
  facebookButton_->setEnabled(ready);
  lineButton_->setEnabled(ready);
}

void ShareDialog::completeShare() { share_boost::start(platform::services().store(), now()); }

void ShareDialog::shareOnFacebook() {
  if (!GameData::FB_AGENT) {
    platform::log("no Facebook plug-in: nothing shared");
    return;
  }
  // The dialog lives as long as the shop, which lives for the whole run.
  GameData::FB_AGENT->dialog(facebookParameters(),
                             [this](int resultCode, const std::string& message) { facebookResult(resultCode, message); });
}

void ShareDialog::facebookResult(int resultCode, const std::string& message) {
  platform::debugLog("%d|||%s", resultCode, message.c_str());
  if (resultCode == 0 || resultCode == 2) {
    completeShare();
    return;
  }
  platform::services().messageBox().show("請先安裝 Facebook app", "找不到 Facebook");
}

void ShareDialog::shareOnLine() {
  // A second press while the first share waits would only start the same boost again.
  if (waitingForLine_) return;
  std::unique_ptr<platform::HostMethod> method =
      platform::services().host().findStaticMethod(GameData::HOST_ACTIVITY, "shareLine", "()V");
  if (!method) return;
  method->callVoid();
  method.reset();
  // The wait runs on the frame clock instead of holding the game still.
  waitingForLine_ = true;
  scheduleOnce(
      [this](float) {
        waitingForLine_ = false;
        completeShare();
      },
      kLineWaitSeconds, kLineWaitKey);
}

bool ShareDialog::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  if (!isVisible() || !parent() || !parent()->isVisible()) return false;
  const platform::Rect modal{centre_ - Vec2{kModalSize.width / 2, kModalSize.height / 2}, kModalSize};
  if (!modal.containsPoint(touch.location())) setVisible(false);
  return true;
}

void ShareDialog::touchDone(platform::Touch&, platform::TouchEvent&) {}
