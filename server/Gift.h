#pragma once

#include <string>

#include "protocol/GiftWire.h"

namespace server {

using gift_wire::GiftKind;
using gift_wire::kindFromName;
using gift_wire::kindName;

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

}  // namespace server
