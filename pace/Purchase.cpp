/*
 * Names an item's kind for the purchase table; a level of rank 1 counts as a new flavour.
 */
#include "pace/Purchase.h"

std::string purchaseKind(const Item& item) {
  switch (item.kind) {
    case Item::Kind::Level:
      return item.rank == 1 ? "first_level" : "level";
    case Item::Kind::PowerItem:
      return "power_item";
    case Item::Kind::TapTool:
      return "tap_tool";
    case Item::Kind::RepairTool:
      return "repair_tool";
  }
  return "?";
}
