#include "pace/Offer.h"

std::string itemCode(const Item& item) {
  switch (item.kind) {
    case Item::Kind::Level:
      return "F" + std::to_string(item.index) + "L" + std::to_string(item.rank);
    case Item::Kind::PowerItem:
      return "P" + std::to_string(item.index) + "T" + std::to_string(item.rank);
    case Item::Kind::TapTool:
      return "TAP" + std::to_string(item.rank);
    case Item::Kind::RepairTool:
      return "FIX" + std::to_string(item.index);
  }
  return "?";
}

bool betterValue(const Offer& a, const Offer& b) {
  // gain / price compared without division: a.gain x b.price against b.gain x a.price.
  return a.gain * b.price > b.gain * a.price;
}
