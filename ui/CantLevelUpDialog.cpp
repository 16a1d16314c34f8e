#include "ui/CantLevelUpDialog.h"

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/services/Log.h"

namespace {

constexpr float kMessageFontSize = 14;
// From 80 left of the box's centre to its border: one line, so the reason never breaks mid-phrase.
constexpr float kMessageWidth = 172;

}  // namespace

std::unique_ptr<CantLevelUpDialog> CantLevelUpDialog::create() { return platform::makeNode<CantLevelUpDialog>(); }

CantLevelUpDialog::~CantLevelUpDialog() = default;

bool CantLevelUpDialog::init() {
  if (!Layer::init()) return false;
  platform::NineSliceSprite* background = box_.addBackground(*this, "cant_level_up_dialog_bg.png");
  if (!background) return false;
  background->setName("dialogBackground");
  if (!box_.addContents(*this, "dialog_ball_insufficent.png")) return false;

  // The reason stands below the price on one line, shrunk where it is longer than the box leaves it.
  auto message = platform::Label::createWithSystemFont("", kMessageFontSize, 0, platform::TextAlignment::Left);
  message->setAnchorPoint({0, 1});
  message->setTextColor({0, 0, 0, 255});
  const platform::Vec2 ball = box_.ballIconPosition();
  message->setPosition(box_.centre().x - 80, ball.y - box_.ballIconHeight() / 2);
  messageLabel_ = addChild(std::move(message), 0, "messageLabel");

  if (!box_.addCloseButton(*this)) return false;
  box_.listen(*this, [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); },
              [this](platform::Touch& touch, platform::TouchEvent& event) { touchDone(touch, event); });
  return true;
}

void CantLevelUpDialog::setRowId(int rowId, int pictureIndex, const std::string& cost, const std::string& message,
                                 const std::string& description) {
  rowId_ = rowId;
  box_.fill(pictureIndex, cost, description);
  messageLabel_->setString(message);
  messageLabel_->shrinkToWidth(kMessageWidth);
}

void CantLevelUpDialog::setRowId(int rowId, const std::string& cost, const std::string& message,
                                 const std::string& description) {
  setRowId(rowId, rowId, cost, message, description);
}

bool CantLevelUpDialog::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  return box_.claimTouch(*this, touch);
}

// The log line is the game's own, kept as it stands.
void CantLevelUpDialog::touchDone(platform::Touch&, platform::TouchEvent&) { platform::debugLog("done dialog"); }
