/*
 * Builds the dialog's nodes once in init and reuses them for each offer that setRowId fills in.
 * The price text kept there is what a confirm later parses, compares with the balance and hands to
 * the callback; no balls are taken here, so the charge is the callback's work. The stored tutorial
 * step decides whether the pointing hand shows and whether a purchase closes the dialog. init must
 * have succeeded before setRowId or a click, since both use the nodes it creates.
 */
#include "ui/LevelUpDialog.h"

#include "platform/bignum/BigNumber.h"
#include "platform/core/Actions.h"
#include "platform/core/Sprite.h"
#include "platform/services/Audio.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/TutorialStep.h"
#include "ui/DialogBox.h"

namespace {

constexpr float kShortBalanceSeconds = 2;

// Read from the store on each call rather than cached, so a step that the purchase callback
// advances is seen straight afterwards.
int tutorialStep() { return platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP); }

}  // namespace

std::unique_ptr<LevelUpDialog> LevelUpDialog::create() { return platform::makeNode<LevelUpDialog>(); }

LevelUpDialog::~LevelUpDialog() = default;

bool LevelUpDialog::init() {
  if (!Layer::init()) return false;
  platform::NineSliceSprite* background = box_.addBackground(*this, "level_up_dialog_bg.png");
  if (!background) return false;
  background->setName("dialogBackground");
  shortBackground_ = box_.addBackground(*this, "cant_level_up_dialog_bg.png");
  if (!shortBackground_ || !box_.addContents(*this, "dialog_ball_enough.png")) return false;
  shortBackground_->setName("shortBackground");
  shortBackground_->setVisible(false);

  auto confirm = platform::Button::create("btn_level_up_confirm_nor.png", "btn_level_up_confirm_pre.png");
  auto hand = platform::Sprite::createWithSpriteFrameName("tut_hand.png");
  if (!confirm || !hand) return false;
  const platform::Vec2 confirmPosition = box_.centre() + platform::Vec2{0, -50};
  confirm->setPosition(confirmPosition);
  confirm->addTouchEventListener(
      [this](platform::Widget* sender, platform::TouchEventType type) { confirmClicked(sender, type); });
  // The dialog takes ownership here; the member is a plain pointer, valid only while the button
  // stays its child.
  confirmButton_ = addChild(std::move(confirm), 0, "confirmButton");
  if (!box_.addCloseButton(*this)) return false;
  box_.listen(*this, [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); },
              [this](platform::Touch& touch, platform::TouchEvent& event) { touchDone(touch, event); });

  // Anchored at its top centre, the hand hangs down from the middle of the confirm button, and
  // order 1 draws it over the button's 0.
  hand->setAnchorPoint({0.5f, 1});
  hand->setVisible(false);
  hand->setPosition(confirmPosition);
  tutHand_ = addChild(std::move(hand), 1, "dialogHand");

  audio_ = &platform::services().audio();
  return true;
}

void LevelUpDialog::setRowId(int rowId, int pictureIndex, const std::string& cost, const std::string& description) {
  tutHand_->setVisible(tutorialStep() == TutorialStep::FIRST_PURCHASE);
  rowId_ = rowId;
  costText_ = cost;
  box_.fill(pictureIndex, cost, description);
}

void LevelUpDialog::setRowId(int rowId, const std::string& cost, const std::string& description) {
  setRowId(rowId, rowId, cost, description);
}

void LevelUpDialog::confirmClicked(platform::Widget*, platform::TouchEventType type) {
  if (type != platform::TouchEventType::Ended) return;
  tutHand_->setVisible(false);
  // A quick look without the lock: the owner's purchase checks and charges again under it.
  const auto price = platform::BigNumber::parse(costText_);
  // A price that does not parse takes the same path as a balance that is too small, so the
  // callback never receives it.
  if (price && Economy(platform::services().store()).canPay(Economy::chargeOf(*price))) {
    // The owner may refill the dialog and replace the callback from inside
    // it, so the call works on copies.
    const Callback callback = callback_;
    const std::string cost = costText_;
    if (callback) callback(1, rowId_, cost);
    audio_->playEffect("Audio/buy_success.wav", false, 1, 0, 1);
    // Up to the step after the first purchase a purchase closes the dialog; later ones leave it open for the next level.
    if (tutorialStep() <= TutorialStep::FIRST_PURCHASE_DONE) setVisible(false);
    return;
  }
  // Row, price and callback stay as they were, so the player can confirm again without a refill.
  shortBackground_->setVisible(true);
  audio_->playEffect("Audio/buy_fail.wav", false, 1, 0, 1);
  shortBackground_->runAction(platform::sequence(platform::delayTime(kShortBalanceSeconds), platform::hide()));
}

bool LevelUpDialog::touchBegan(platform::Touch& touch, platform::TouchEvent&) { return box_.claimTouch(*this, touch); }

// A touch outside the box has already hidden the dialog when it began, in claimTouch.
void LevelUpDialog::touchDone(platform::Touch&, platform::TouchEvent&) {}
