#pragma once

#include <memory>
#include <vector>

#include "platform/widgets/ScrollView.h"

namespace platform {

// A vertical list: items stacked from the top of a scroll view, with a margin between neighbours.
class ListView : public ScrollView {
 public:
  static std::unique_ptr<ListView> create();

  // Appends an item below the others and lays the list out again; returns it.
  template <class T>
  T* pushBackCustomItem(std::unique_ptr<T> item) {
    T* raw = item.get();
    if (!raw) return nullptr;
    items_.push_back(raw);
    addChild(std::move(item));
    doLayout();
    return raw;
  }
  // The items in list order.
  const std::vector<Widget*>& items() const { return items_; }
  Widget* itemAt(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  void setItemsMargin(float margin);
  float itemsMargin() const { return margin_; }
  // Places every item; the inner container grows to hold them all.
  void doLayout();
  // Resizes the window; the items are placed again from its new top.
  void setContentSize(Size size) override;

  const char* className() const override { return "ListView"; }

 private:
  std::vector<Widget*> items_;
  float margin_ = 0;
};

}  // namespace platform
