/*
 * Shows an item as one of up to three pictures and lets a menu press and activate it by touch.
 * Changes to an item's enabled or selected state end in showState, which leaves one picture
 * visible. The menu has a single listener for its items: it finds the item under the finger, keeps
 * it in selected_ while the touch lasts, and activates it when the finger lifts on it.
 */
#include "platform/widgets/MenuItem.h"

#include "platform/core/NodeDescription.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"

namespace platform {

std::unique_ptr<MenuItem> MenuItem::createWithFrames(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback callback) {
  return makeNode<MenuItem>(normal, selected, disabled, std::move(callback));
}

bool MenuItem::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                    Callback callback) {
  // The normal frame is checked before anything is stored, so a failed init leaves no pictures and
  // no callback behind. Its size becomes the item's size, and so the box the menu tests touches
  // against.
  auto normalSprite = Sprite::createWithSpriteFrameName(normal);
  if (!normalSprite) return false;
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(normalSprite->contentSize());
  callback_ = std::move(callback);
  // A selected or disabled frame that cannot be made gives null, and showState then falls back to
  // the normal picture. The sprites are handed to addChild; the item keeps plain pointers to them.
  const auto place = [this](std::unique_ptr<Sprite> sprite) {
    if (!sprite) return static_cast<Sprite*>(nullptr);
    sprite->setAnchorPoint({0, 0});
    return addChild(std::move(sprite));
  };
  normal_ = place(std::move(normalSprite));
  if (!selected.empty()) selectedPicture_ = place(Sprite::createWithSpriteFrameName(selected));
  if (!disabled.empty()) disabled_ = place(Sprite::createWithSpriteFrameName(disabled));
  showState();
  return true;
}

void MenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Without this, an item disabled under a finger would come back with its selected look when
  // enabled again.
  if (!enabled) selected_ = false;
  showState();
}

void MenuItem::setSelected(bool selected) {
  selected_ = selected && enabled_;
  showState();
}

void MenuItem::activate() {
  if (enabled_ && callback_) callback_(this);
}

void MenuItem::showState() {
  Sprite* shown = normal_;
  if (!enabled_ && disabled_) shown = disabled_;
  if (enabled_ && selected_ && selectedPicture_) shown = selectedPicture_;
  for (Sprite* picture : {normal_, selectedPicture_, disabled_}) {
    if (picture) picture->setVisible(picture == shown);
  }
}

std::string MenuItem::shownPictureName() const {
  // The answer is read back from the sprites. After showState one of them is visible, so the order
  // of this search does not matter.
  for (Sprite* picture : {selectedPicture_, disabled_, normal_}) {
    if (picture && picture->isVisible()) return picture->frameName();
  }
  return {};
}

void MenuItem::describe(NodeDescription& description) const {
  description.enabled = enabled_;
  description.frameName = shownPictureName();
}

std::unique_ptr<Menu> Menu::create() { return makeNode<Menu>(); }

bool Menu::init() {
  setContentSize(Stage::current().designSize());
  auto listener = std::make_unique<TouchListener>();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch& touch, TouchEvent&) {
    selected_ = itemAt(touch.location());
    if (!selected_) return false;
    selected_->setSelected(true);
    return true;
  };
  listener->onTouchMoved = [this](Touch& touch, TouchEvent&) {
    MenuItem* under = itemAt(touch.location());
    // Moves within one item change nothing. Sliding off leaves selected_ null, and sliding onto
    // another item selects that one: a touch begun on A and lifted on B activates B.
    if (under == selected_) return;
    if (selected_) selected_->setSelected(false);
    selected_ = under;
    if (selected_) selected_->setSelected(true);
  };
  listener->onTouchEnded = [this](Touch& touch, TouchEvent&) {
    MenuItem* item = selected_;
    // Cleared before the callback can run, so a callback finds the menu with no pressed item.
    selected_ = nullptr;
    if (!item) return;
    item->setSelected(false);
    // The finger may have been lifted elsewhere without a move in between.
    if (itemAt(touch.location()) == item) item->activate();
  };
  listener->onTouchCancelled = [this](Touch&, TouchEvent&) {
    if (selected_) selected_->setSelected(false);
    selected_ = nullptr;
  };
  addTouchListener(std::move(listener));
  return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
  const auto items = children();
  // Front first: later children draw on top.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // Disabled and hidden items are passed over, so an enabled item lying beneath one can still be
    // found.
    if (item && item->isEnabled() && item->isVisible() && item->worldBoundingBox().containsPoint(worldPoint)) {
      return item;
    }
  }
  return nullptr;
}

}  // namespace platform
