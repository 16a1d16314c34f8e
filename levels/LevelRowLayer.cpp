/*
 * Builds one row of the drawer and carries its purchase from button to store. A touch on the
 * button prices the next level from the stored level and hands that price as text to the
 * show-dialog callback. The dialog's answer returns through dialogCallback, which posts the
 * purchase, asks for the dialog again and redraws the row. Levels are read from the store at each
 * use, so the row has no copy to keep in step. The methods use the child pointers unchecked, so
 * init must have succeeded first.
 */
#include "levels/LevelRowLayer.h"

#include <initializer_list>

#include "levels/LevelPriceLadder.h"
#include "platform/bignum/BigNumber.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "state/BuyFlavourLevel.h"
#include "state/GameData.h"
#include "state/LevelEconomy.h"
#include "state/PostCommand.h"
#include "state/StoredLevel.h"
#include "state/Utils.h"
#include "ui/FlavourPicture.h"

using platform::BigNumber;

namespace {

constexpr platform::Color4B kLabelColour{255, 26, 146, 255};
constexpr float kLabelFontSize = 14;

std::string partName(int index, const char* part) { return "row_" + std::to_string(index) + "_" + part; }

}  // namespace

std::unique_ptr<LevelRowLayer> LevelRowLayer::create(int index, const platform::Widget& item, float width) {
  return platform::makeNode<LevelRowLayer>(index, item, width);
}

// Defined here because the header only forward-declares LevelPriceLadder, and destroying its
// unique_ptr needs the complete type.
LevelRowLayer::~LevelRowLayer() = default;

bool LevelRowLayer::init(int index, const platform::Widget& item, float width) {
  // The range check must come first, since index is used below to read level_init_cost.
  if (index < 0 || index >= GameData::FLAVOUR_COUNT || !Layer::init()) return false;
  rowIndex_ = index;
  priceLadder_ = std::make_unique<LevelPriceLadder>(GameData::level_init_cost[index]);
  setName("row_" + std::to_string(index));
  const float height = item.contentSize().height;

  auto background = platform::NineSliceSprite::createWithSpriteFrameName("level_row_bg.png");
  auto lock = platform::Sprite::createWithSpriteFrameName("level_lock.png");
  auto closet = platform::Sprite::createWithSpriteFrameName(flavourPictureFrame(index));
  auto button = platform::Button::create("btn_level_row_nor.png");
  auto info = platform::Sprite::createWithSpriteFrameName("level_row_info.png");
  // Everything is checked before the first addChild, so a failed init leaves no half-built row.
  if (!background || !lock || !closet || !button || !info) return false;

  background->setContentSize({width, height});
  background->setAnchorPoint({0, 0});
  background->setPosition(0, 0);
  addChild(std::move(background));

  lock->setScale(0.8f);
  lock->setPosition(width / 2, height / 2 + 10);
  lockSprite_ = addChild(std::move(lock), 0, partName(index, "lock"));

  // The picture is 32 high and starts 12 from the left edge.
  closet->setScale(32 / closet->contentSize().height);
  // contentSize is unscaled, so the scale must be set before this line. A 64 x 64 picture gets
  // scale 0.5 and its centre at 64 * 0.5 / 2 + 12 = 28, which puts its left edge at 12.
  closet->setPosition(closet->contentSize().width * closet->scaleX() / 2 + 12, height / 2 + 8);
  closetSprite_ = addChild(std::move(closet), 0, partName(index, "closet"));

  // The button is 24 x 24 and ends 16 from the right edge.
  button->setScaleX(24 / button->contentSize().width);
  button->setScaleY(24 / button->contentSize().height);
  button->setPosition(width - 16 - button->contentSize().width * button->scaleX() / 2, height / 2 + 8);
  button->addTouchEventListener([this](platform::Widget* sender, platform::TouchEventType type) { levelUp(sender, type); });
  levelUpButton_ = addChild(std::move(button), 0, partName(index, "button"));

  // A band along the bottom behind the two labels.
  info->setScaleX(width / info->contentSize().width);
  info->setScaleY(20 / info->contentSize().height);
  info->setAnchorPoint({0, 0});
  info->setPosition(0, 0);
  addChild(std::move(info));

  auto count = platform::Label::createWithSystemFont("", kLabelFontSize);
  count->setAnchorPoint({0, 0});
  count->setPosition(8, 2);
  count->setTextColor(kLabelColour);
  countLabel_ = addChild(std::move(count), 0, partName(index, "count"));

  auto rate = platform::Label::createWithSystemFont("", kLabelFontSize);
  // Anchored at its right end, so a longer rate grows leftwards and stays inside the row.
  rate->setAnchorPoint({1, 0});
  rate->setPosition(width - 8, 2);
  rate->setTextColor(kLabelColour);
  rateLabel_ = addChild(std::move(rate), 0, partName(index, "rate"));

  // Comes last because it uses the lock, picture, button and both labels, and fills in the label
  // texts.
  update_lv_display();
  return true;
}

void LevelRowLayer::levelUp(platform::Widget*, platform::TouchEventType type) {
  if (type == platform::TouchEventType::Ended && levelUpButton_->isVisible()) showDialog();
}

void LevelRowLayer::showDialog() {
  const int level = readFlavourLevel(platform::services().store(), rowIndex_);
  // The reference points into the ladder, whose next priceAt call may change the value, so it is
  // turned into text at once.
  const BigNumber& price = priceLadder_->priceAt(level);
  if (showDialogCallback_) showDialogCallback_(this, rowIndex_, price.toString());
}

void LevelRowLayer::dialogCallback(int action, int rowId, const std::string& cost) {
  if (action != 1) return;
  // The price comes back as text; if it does not parse, nothing is bought and the dialog is not
  // refilled.
  const auto price = BigNumber::parse(cost);
  if (!price) return;
  // A first level opens the next flavour while the purchase's change is still open.
  const BuyFlavourLevel purchase(rowIndex_, *price, [this, rowId](int) {
    // No level check is needed here: LevelLayer's showNextRow reads the level back and refreshes
    // the next row only when it is 1.
    if (openNextLevelCallback_) openNextLevelCallback_(rowId);
  });
  const bool bought = postCommand(purchase).succeeded();
  // The open dialog moves on to the next level only when this one was bought;
  // a refused purchase keeps its price.
  const std::string next = bought ? purchase.nextPrice().toString() : cost;
  if (showDialogCallback_) showDialogCallback_(this, rowIndex_, next);
  update_lv_display();
}

bool LevelRowLayer::isLocked() const {
  // Row 0 has no flavour before it, and testing that first avoids reading level -1. Row 3 stays
  // locked until flavour 2 has at least level 1.
  return rowIndex_ != 0 && readFlavourLevel(platform::services().store(), rowIndex_ - 1) <= 0;
}

void LevelRowLayer::update_lv_display() {
  const bool locked = isLocked();
  lockSprite_->setVisible(locked);
  // The list's type is spelled out because the pointers have different types and none could be
  // deduced.
  for (platform::Node* part : std::initializer_list<platform::Node*>{closetSprite_, levelUpButton_, countLabel_, rateLabel_}) {
    part->setVisible(!locked);
  }
  // A locked row keeps whatever its labels said.
  if (locked) return;

  const platform::KeyValueStore& store = platform::services().store();
  const int level = readFlavourLevel(store, rowIndex_);
  // The tool multiplies the whole output: level 3 with a multiplier of 2 gives 3 * 2 = 6 times the
  // flavour's level_init_birth.
  const int multiplier = level_economy::toolMultiplier(store.getInteger(GameData::toolLevelKey(rowIndex_)));
  // A damaged negative level shows as no production rather than stopping the game.
  const BigNumber rate = level > 0 ? GameData::level_init_birth[rowIndex_] * BigNumber(level) * BigNumber(multiplier)
                                   : BigNumber();
  rateLabel_->setString(Utils::rateText(rate));
  countLabel_->setString("數量: " + std::to_string(level));
}
