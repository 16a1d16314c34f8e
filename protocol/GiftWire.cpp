/*
 * Translates gift kinds to and from their wire text; parsing compares the input with kindName's
 * result for each kind, so both directions share one spelling.
 */
#include "protocol/GiftWire.h"

namespace gift_wire {

const char* kindName(GiftKind kind) {
  switch (kind) {
    case GiftKind::icecream:
      return "icecream";
    case GiftKind::coupon:
      return "coupon";
    case GiftKind::none:
      break;
  }
  return "none";
}

std::optional<GiftKind> kindFromName(std::string_view name) {
  for (const GiftKind kind : {GiftKind::none, GiftKind::icecream, GiftKind::coupon}) {
    if (name == kindName(kind)) return kind;
  }
  return std::nullopt;
}

}  // namespace gift_wire
