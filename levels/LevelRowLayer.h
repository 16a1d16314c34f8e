#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Button;
class Label;
class Sprite;
}  // namespace platform

class LevelPriceLadder;

// One flavour of the drawer: its picture, level and production rate, a
// level-up button and a lock while the flavour before it is unbought. It
// prices the next level and posts the purchase the dialog confirms. All it
// shows lives in the store and is read again each time; only the last price
// worked out is kept, for the level it belongs to.
class LevelRowLayer : public platform::Layer {
 public:
  // Asks for the level-up dialog of a row with a price in whole balls (decimal digits).
  using ShowDialogCallback = std::function<void(LevelRowLayer* row, int rowIndex, const std::string& cost)>;
  // Tells that flavour rowIndex has just been bought for the first time.
  using OpenNextLevelCallback = std::function<void(int rowIndex)>;

  // The row of flavour index (0-13) sized to item's height and width, showing
  // the current state; not yet added to item. Null for another index or missing art.
  static std::unique_ptr<LevelRowLayer> create(int index, const platform::Widget& item, float width);
  ~LevelRowLayer() override;
  // The base's init() stays in view beside this one, which makeNode calls with the arguments.
  using platform::Layer::init;
  bool init(int index, const platform::Widget& item, float width);

  // Stores (a copy of) the callback that shows the level-up dialog.
  void setShowDialogCallback(ShowDialogCallback callback) { showDialogCallback_ = std::move(callback); }
  // Stores (a copy of) the callback told of a first purchase.
  void setOpenNextLevelCallback(OpenNextLevelCallback callback) { openNextLevelCallback_ = std::move(callback); }

  // The level-up button's handler: a touch ending on the visible button opens the dialog.
  void levelUp(platform::Widget* sender, platform::TouchEventType type);
  // Prices the next level and asks for the dialog with that price.
  void showDialog();
  // The dialog's answer: action 1 buys one level at cost (whole balls) if the balance covers it.
  void dialogCallback(int action, int rowId, const std::string& cost);
  // Re-reads the store and shows the row locked, open or owned.
  void update_lv_display();

  int rowIndex() const { return rowIndex_; }
  const char* className() const override { return "LevelRowLayer"; }

 private:
  bool isLocked() const;

  int rowIndex_ = 0;
  platform::Sprite* closetSprite_ = nullptr;
  platform::Sprite* lockSprite_ = nullptr;
  platform::Button* levelUpButton_ = nullptr;
  platform::Label* countLabel_ = nullptr;
  platform::Label* rateLabel_ = nullptr;
  std::unique_ptr<LevelPriceLadder> priceLadder_;
  ShowDialogCallback showDialogCallback_;
  OpenNextLevelCallback openNextLevelCallback_;
};
