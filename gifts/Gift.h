#pragma once

#include <string>

// What the server gave on one calendar day.
struct Gift {
  // The kinds of giftType.
  static constexpr int GIFT_NONE = 0;      // the day has an entry but no gift
  static constexpr int GIFT_ICECREAM = 1;  // addScore balls
  static constexpr int GIFT_COUPON = 2;    // a picture and a description
  // A "gift_type" the game does not know: drawn as opened, with no dialog.
  static constexpr int GIFT_UNKNOWN = 3;

  int giftType = GIFT_NONE;
  // The coupon picture's path on the game's site; empty for GIFT_NONE.
  std::string imageUrl;
  // Shown in the coupon dialog; empty for GIFT_NONE.
  std::string description;
  // Whole balls of an ice-cream gift.
  int addScore = 0;
};
