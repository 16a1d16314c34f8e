#pragma once

#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "ui/DialogBox.h"

namespace platform {
class Label;
class Touch;
struct TouchEvent;
}  // namespace platform

// The modal refusal dialog: the picture, description and price of something
// that cannot be bought yet, a message saying why, and only a close button.
class CantLevelUpDialog : public platform::Layer {
 public:
  // A new dialog, shown; null when its art is missing. The owner hides it.
  static std::unique_ptr<CantLevelUpDialog> create();
  ~CantLevelUpDialog() override;
  bool init() override;

  // Fills the dialog with picture pictureIndex, a price in whole balls (decimal digits) and the reason; keeps its visibility.
  void setRowId(int rowId, int pictureIndex, const std::string& cost, const std::string& message,
                const std::string& description);
  // As above with the picture of rowId.
  void setRowId(int rowId, const std::string& cost, const std::string& message, const std::string& description);

  // Claims every touch while shown, so nothing below reacts; one outside the box closes the dialog.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // The end of a claimed touch: only logged.
  void touchDone(platform::Touch& touch, platform::TouchEvent& event);

  int rowId() const { return rowId_; }
  const char* className() const override { return "CantLevelUpDialog"; }

 private:
  int rowId_ = 0;
  // Picture, description and price live in the box.
  DialogBox box_;
  platform::Label* messageLabel_ = nullptr;
};
