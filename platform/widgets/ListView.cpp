/*
 * Stacks the items from the top down and lays them out again when the margin or the list's size
 * changes.
 */
#include "platform/widgets/ListView.h"

namespace platform {

std::unique_ptr<ListView> ListView::create() { return makeNode<ListView>(); }

void ListView::setItemsMargin(float margin) {
  margin_ = margin;
  doLayout();
}

void ListView::setContentSize(Size size) {
  ScrollView::setContentSize(size);
  doLayout();
}

void ListView::doLayout() {
  float total = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Margins go only between items: three of height 50 with margin 10 total 170.
    total += items_[i]->contentSize().height * items_[i]->scaleY() + (i > 0 ? margin_ : 0);
  }
  setInnerContainerSize({contentSize().width, total});
  float top = innerContainerSize().height;
  for (Widget* item : items_) {
    const float width = item->contentSize().width * item->scaleX();
    const float height = item->contentSize().height * item->scaleY();
    // With top at 200, an unscaled 100 by 40 item anchored at its centre lands at (50, 180).
    item->setPosition(item->anchorPoint().x * width, top - height + item->anchorPoint().y * height);
    top -= height + margin_;
  }
}

}  // namespace platform
