/*
 * Records the visible centre once, at init, and gives derived dialogs a close button that hides
 * the layer without removing it.
 */
#include "gifts/GiftDialogLayer.h"

#include "platform/core/Stage.h"
#include "platform/widgets/Button.h"

bool GiftDialogLayer::init() {
  if (!Layer::init()) return false;
  centre_ = platform::Stage::current().visibleCentre();
  return true;
}

bool GiftDialogLayer::addCloseButton(const platform::Rect& box, int zOrder) {
  auto close = platform::Button::create("btn_close_nor.png", "btn_close_pre.png");
  if (!close) return false;
  // The anchor matches the box corner, so the button lies inside the box.
  close->setAnchorPoint({1, 1});
  close->setPosition(box.maxX(), box.maxY());
  close->addClickEventListener([this](platform::Widget*) { setVisible(false); });
  addChild(std::move(close), zOrder, "closeButton");
  return true;
}
