#include "ui/DialogBox.h"

#include <algorithm>

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/widgets/Button.h"
#include "state/Utils.h"
#include "ui/FlavourPicture.h"

using platform::Vec2;

namespace {

constexpr platform::Size kBoxSize{200, 160};
// Slightly smaller than the box, so a touch on its rim still counts as outside.
constexpr platform::Size kModalSize{190, 150};
constexpr platform::Color4B kBlack{0, 0, 0, 255};
// The box's border, inside which its texts and its picture stay.
constexpr float kBorder = 8;
// Where the description and the price start, left of the box's centre.
constexpr float kDescriptionLeft = 75;
constexpr float kCostLeft = 40;
// The least a picture shrinks to above a tall description, of its own size.
constexpr float kSmallestPicture = 0.6f;

}  // namespace

DialogBox::DialogBox() : centre_(platform::Stage::current().visibleCentre()) {}

platform::NineSliceSprite* DialogBox::addBackground(platform::Node& dialog, const std::string& frame) {
  auto background = platform::NineSliceSprite::createWithSpriteFrameName(frame);
  if (!background) return nullptr;
  background->setContentSize(kBoxSize);
  background->setAnchorPoint({0.5f, 0.5f});
  background->setPosition(centre_);
  return dialog.addChild(std::move(background));
}

bool DialogBox::addContents(platform::Node& dialog, const std::string& ballFrame) {
  auto picture = platform::Sprite::create();
  auto separator = platform::Sprite::createWithSpriteFrameName("dialog_hr_line_ball.png");
  auto ball = platform::Sprite::createWithSpriteFrameName(ballFrame);
  if (!separator || !ball) return false;

  // The picture sits 30 below the top of the box.
  const Vec2 picturePosition{centre_.x, centre_.y + kBoxSize.height / 2 - 30};
  picturePosition_ = picturePosition;
  picture->setPosition(picturePosition);
  pictureSprite_ = dialog.addChild(std::move(picture), 0, "pictureSprite");

  auto description = platform::Label::createWithSystemFont("", 10);
  description->setAnchorPoint({0, 0});
  description->setTextColor(kBlack);
  description->setPosition(centre_.x - kDescriptionLeft, picturePosition.y - 32);
  descriptionLabel_ = dialog.addChild(std::move(description), 0, "descriptionLabel");

  separator->setScale(14 / separator->contentSize().height);
  const Vec2 separatorPosition{centre_.x, picturePosition.y - 40};
  separator->setPosition(separatorPosition);
  dialog.addChild(std::move(separator));

  ballIconPosition_ = {centre_.x - 60, separatorPosition.y - 24};
  ballIconHeight_ = ball->contentSize().height;
  ball->setPosition(ballIconPosition_);
  dialog.addChild(std::move(ball), 0, "ballIcon");

  // The price stands right of the ball icon.
  auto cost = platform::Label::createWithSystemFont("", 12);
  cost->setAnchorPoint({0, 0.5f});
  cost->setTextColor(kBlack);
  cost->setPosition(centre_.x - kCostLeft, ballIconPosition_.y - 3);
  costLabel_ = dialog.addChild(std::move(cost), 0, "costLabel");
  return true;
}

bool DialogBox::addCloseButton(platform::Node& dialog) {
  auto close = platform::Button::create("btn_close_nor.png", "btn_close_pre.png");
  if (!close) return false;
  close->setAnchorPoint({1, 1});
  close->setPosition(centre_.x + kBoxSize.width / 2, centre_.y + kBoxSize.height / 2);
  close->addClickEventListener([&dialog](platform::Widget*) { dialog.setVisible(false); });
  dialog.addChild(std::move(close), 0, "closeButton");
  return true;
}

void DialogBox::listen(platform::Node& dialog, TouchBegan began, TouchEnded ended) {
  auto listener = std::make_unique<platform::TouchListener>();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = std::move(began);
  listener->onTouchEnded = std::move(ended);
  // Nor does a scroll reach the screen under the open dialog.
  listener->onScroll = [&dialog](Vec2, float) { return dialog.isVisibleOnScreen(); };
  dialog.addTouchListener(std::move(listener));
}

void DialogBox::fill(int pictureIndex, const std::string& cost, const std::string& description) {
  pictureSprite_->setSpriteFrame(flavourPictureFrame(pictureIndex));
  // Long prices and descriptions shrink to end inside the box's border.
  const float innerRight = kBoxSize.width / 2 - kBorder;
  costLabel_->setString(Utils::insertSep(cost));
  costLabel_->shrinkToWidth(innerRight + kCostLeft);
  descriptionLabel_->setString(description);
  descriptionLabel_->shrinkToWidth(innerRight + kDescriptionLeft);
  keepPictureAboveDescription();
}

void DialogBox::keepPictureAboveDescription() {
  pictureSprite_->setScale(1);
  pictureSprite_->setPosition(picturePosition_);
  const float height = pictureSprite_->contentSize().height;
  const float textBottom = descriptionLabel_->position().y;
  const float textHeight = descriptionLabel_->contentSize().height;
  if (height <= 0 || picturePosition_.y - height / 2 >= textBottom + textHeight * descriptionLabel_->scaleY()) return;
  // A description of two lines reaches up to where the picture stands: the
  // picture shrinks into the room left between the text and the box's top
  // border, to no less than kSmallestPicture of its size, and the text shrinks
  // where even that leaves it too little.
  const float room = centre_.y + kBoxSize.height / 2 - kBorder - textBottom;
  const float textRoom = room - height * kSmallestPicture;
  if (textHeight * descriptionLabel_->scaleY() > textRoom) descriptionLabel_->setScale(textRoom / textHeight);
  const float textTop = textBottom + textHeight * descriptionLabel_->scaleY();
  const float scale = std::clamp((room - (textTop - textBottom)) / height, kSmallestPicture, 1.0f);
  pictureSprite_->setScale(scale);
  pictureSprite_->setPosition(picturePosition_.x, textTop + height * scale / 2);
}

bool DialogBox::claimTouch(platform::Node& dialog, const platform::Touch& touch) const {
  const platform::Node* owner = dialog.parent();
  if (!dialog.isVisible() || !owner || !owner->isVisible()) return false;
  // Fixed at the centre of the visible area, wherever the owner put the dialog.
  const platform::Rect modal{centre_ - Vec2{kModalSize.width / 2, kModalSize.height / 2}, kModalSize};
  if (!modal.containsPoint(touch.location())) dialog.setVisible(false);
  return true;
}
