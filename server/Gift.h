#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// What a day's gift is; the names are the game's "gift_type" texts.
enum class GiftKind { none, icecream, coupon };

// One day's gift as the schedule names it and a claim records it.
struct Gift {
  GiftKind kind = GiftKind::none;
  // Whole balls of an ice-cream gift; 0 for the other kinds.
  int amount = 0;
  // File name in the pictures folder of a coupon's picture; empty for the other kinds.
  std::string picture;
  // Text shown with the gift; may be empty.
  std::string description;

  bool operator==(const Gift&) const = default;
};

// The game's "gift_type" text of a kind: "none", "icecream" or "coupon".
const char* kindName(GiftKind kind);

// The kind whose "gift_type" text is name, or nothing.
std::optional<GiftKind> kindFromName(std::string_view name);

}  // namespace server
