#pragma once

#include <memory>

#include "gifts/GiftDialogLayer.h"

// The dialog of a day that had no gift: a fixed picture with its message,
// and a close button that hides it. Shown by making it visible.
class NoGiftDialog : public GiftDialogLayer {
 public:
  // A new dialog, or null when its art is missing.
  static std::unique_ptr<NoGiftDialog> create();
  bool init() override;

  const char* className() const override { return "NoGiftDialog"; }
};
