#include "gifts/GiftBallDialog.h"

#include <string>

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"

namespace {

constexpr platform::Color4B kCountColour{255, 26, 146, 255};
constexpr float kCountFontSize = 50;
// The count stays between the picture's two ice creams, which stand in its lower corners.
constexpr float kCountWidth = 150;

}  // namespace

std::unique_ptr<GiftBallDialog> GiftBallDialog::create() { return platform::makeNode<GiftBallDialog>(); }

bool GiftBallDialog::init() {
  if (!GiftDialogLayer::init()) return false;

  auto background = platform::Sprite::create("dialog_gift_ball_bg.png");
  if (!background) return false;
  const platform::Vec2 middle = centre();
  background->setPosition(middle);
  // Bounds are read after the background is positioned, so the close button ends up on the
  // picture's actual corner.
  const platform::Rect box = addChild(std::move(background), 0, "background")->boundingBox();

  // The count stands a little below the middle, under the picture's title.
  auto count = platform::Label::createWithSystemFont("", kCountFontSize);
  count->setTextColor(kCountColour);
  count->setPosition(middle.x, middle.y - 10);
  ballCountLabel_ = addChild(std::move(count), 0, "ballCountLabel");
  return addCloseButton(box);
}

void GiftBallDialog::setBallCount(int count) {
  ballCountLabel_->setString(std::to_string(count) + "粒");
  ballCountLabel_->shrinkToWidth(kCountWidth);
}
