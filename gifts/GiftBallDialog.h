#pragma once

#include <memory>

#include "gifts/GiftDialogLayer.h"

namespace platform {
class Label;
}

// The dialog of an ice-cream gift: how many balls it gave, and a close
// button that hides it. Shown by making it visible.
class GiftBallDialog : public GiftDialogLayer {
 public:
  // A new dialog, or null when its art is missing.
  static std::unique_ptr<GiftBallDialog> create();
  bool init() override;

  // Shows count as "%d粒" (plain digits, no separators).
  void setBallCount(int count);

  const char* className() const override { return "GiftBallDialog"; }

 private:
  platform::Label* ballCountLabel_ = nullptr;
};
