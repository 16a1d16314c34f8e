#pragma once

#include <memory>
#include <string>

#include "gifts/GiftDialogLayer.h"

namespace platform {
class Label;
class ScrollView;
class Sprite;
class Texture;
}  // namespace platform

// The coupon dialog: the downloaded coupon picture above its description,
// in a 200 x 320 scrolling area on a 240 x 340 panel, and a close button
// that hides it. Shown by making it visible.
class GiftDialog : public GiftDialogLayer {
 public:
  // A new dialog, or null when its art is missing.
  static std::unique_ptr<GiftDialog> create();
  bool init() override;

  // Shows the description at once and fetches the coupon picture at the
  // site address followed by imagePath; the previous picture stays until the new one arrives.
  void setGiftContent(std::string description, std::string imagePath);
  // Lays the coupon out with a downloaded picture; null leaves the picture empty.
  void showCouponPicture(std::shared_ptr<platform::Texture> texture);

  platform::Sprite* couponSprite() const { return couponSprite_; }
  platform::ScrollView* couponScroll() const { return couponScroll_; }
  platform::Label* descriptionLabel() const { return descriptionLabel_; }
  const char* className() const override { return "GiftDialog"; }

 private:
  float textHeight() const;

  platform::Sprite* couponSprite_ = nullptr;
  platform::ScrollView* couponScroll_ = nullptr;
  platform::Label* descriptionLabel_ = nullptr;
  // Downloads started by this dialog call back only while it lives.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
