#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/widgets/Widget.h"
#include "ui/DialogBox.h"

namespace platform {
class Audio;
class Button;
class NineSliceSprite;
class Sprite;
class Touch;
struct TouchEvent;
}  // namespace platform

// The modal purchase dialog: a picture, a description and a price with a
// confirm button. It does not know what it sells: on a confirm that the
// balance covers, it hands the purchase back to its owner; otherwise it shows
// for two seconds that the balls are not enough.
class LevelUpDialog : public platform::Layer {
 public:
  // The owner's answer to a confirm: action 1 (buy), the owner's row id and the price shown.
  using Callback = std::function<void(int action, int rowId, const std::string& cost)>;

  // A new dialog, shown; null when its art is missing. The owner hides it.
  static std::unique_ptr<LevelUpDialog> create();
  ~LevelUpDialog() override;
  bool init() override;

  // Fills the dialog with picture pictureIndex and a price in whole balls (decimal digits); keeps its visibility.
  void setRowId(int rowId, int pictureIndex, const std::string& cost, const std::string& description);
  // As above with the picture of rowId.
  void setRowId(int rowId, const std::string& cost, const std::string& description);
  // Stores (a copy of) the callback, replacing the previous one.
  void setLevelUpDialogCallback(Callback callback) { callback_ = std::move(callback); }

  // The confirm button's handler: on a touch ending on it, buys or shows the short balance.
  void confirmClicked(platform::Widget* sender, platform::TouchEventType type);
  // Claims every touch while shown, so nothing below reacts; one outside the box closes the dialog.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // The end of a claimed touch: nothing more to do.
  void touchDone(platform::Touch& touch, platform::TouchEvent& event);

  int rowId() const { return rowId_; }
  const std::string& costText() const { return costText_; }
  const char* className() const override { return "LevelUpDialog"; }

 private:
  int rowId_ = 0;
  std::string costText_;
  Callback callback_;
  // Picture, description and price live in the box.
  DialogBox box_;
  platform::NineSliceSprite* shortBackground_ = nullptr;
  platform::Button* confirmButton_ = nullptr;
  platform::Sprite* tutHand_ = nullptr;
  platform::Audio* audio_ = nullptr;
};
