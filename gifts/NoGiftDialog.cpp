/*
 * Builds the dialog from one picture, placed at the centre first because the inherited close
 * button is laid out from its resulting box.
 */
#include "gifts/NoGiftDialog.h"

#include "platform/core/Sprite.h"

std::unique_ptr<NoGiftDialog> NoGiftDialog::create() { return platform::makeNode<NoGiftDialog>(); }

bool NoGiftDialog::init() {
  if (!GiftDialogLayer::init()) return false;

  auto background = platform::Sprite::create("dialog_no_gift.png");
  if (!background) return false;
  background->setPosition(centre());
  const platform::Rect box = addChild(std::move(background), 0, "background")->boundingBox();
  return addCloseButton(box);
}
