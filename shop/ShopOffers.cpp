/*
 * Turns a tap on a shop item into one of two dialogs, filled first and then shown. Each offer
 * works out the item's price and picture, then decides between purchase and refusal. Flavour items
 * are judged by the saved levels alone, while tap tools and repair tools also go through a dry run
 * of their buy command, which changes nothing in the save.
 */
#include "shop/ShopOffers.h"

#include <cstdio>
#include <string>

#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "shop/RepairTools.h"
#include "state/BuyRepairTool.h"
#include "state/BuyTapTool.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/PostCommand.h"
#include "state/StoredLevel.h"
#include "state/ToolItems.h"
#include "ui/CantLevelUpDialog.h"
#include "ui/LevelUpDialog.h"

using platform::BigNumber;

namespace {

// Picture indices of the power items in the dialogs: cell + 100.
constexpr int kItemPictureBase = 100;

std::string unlockMessage(int tier, int flavour) {
  char text[128];
  // The size limit cuts an overlong name instead of writing past the buffer. The flavour must
  // already be a valid index, as it is not checked here.
  std::snprintf(text, sizeof text, "集滿%d個%s可解鎖", tool_items::requiredFlavourLevel(tier),
                GameData::LEVEL_NAME[static_cast<std::size_t>(flavour)]);
  return text;
}

std::string tapToolDescription(int k) {
  return "購買道具可以讓機器產能增到\n每次 " + tool_items::tapToolYieldText(k) + " 顆";
}

}  // namespace

ShopOffers::ShopOffers(LevelUpDialog& purchase, CantLevelUpDialog& refusal) : purchase_(purchase), refusal_(refusal) {}

void ShopOffers::offerFlavourItem(int cell) {
  const int flavour = tool_items::groupOfCell(cell);
  const int tier = tool_items::tierOfCell(cell);
  const platform::KeyValueStore& store = platform::services().store();
  // The number of tiers bought is also the index of the next one: with one tier bought, only tier
  // 1 passes the test below, while tier 0 is already owned and tier 2 comes too early.
  const int toolLevel = store.getInteger(GameData::toolLevelKey(flavour));
  const int level = readFlavourLevel(store, flavour);
  const std::string price = Economy::flavourItemPrice(flavour, tier).toString();
  const char* description = GameData::ITEM_DESC[static_cast<std::size_t>(cell)];
  // The balance is left to the purchase dialog, which tests it on confirm.
  if (level >= tool_items::requiredFlavourLevel(tier) && tier == toolLevel) {
    purchase_.setRowId(flavour, cell + kItemPictureBase, price, description);
    purchase_.setVisible(true);
  } else {
    // Too low a level, a tier already bought and one out of order all give the unlock condition.
    refusal_.setRowId(flavour, cell + kItemPictureBase, price, unlockMessage(tier, flavour), description);
    refusal_.setVisible(true);
  }
  platform::debugLog("data level %d tool level %d", toolLevel, tier);
}

void ShopOffers::offerTapTool(int cell) {
  const int k = tool_items::tierOfCell(cell);
  const BigNumber price = Economy::tapToolPrice(k);
  const int toolLevel = platform::services().store().getInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP));
  // The command is given a price but no tool index, so its answer does not tell whether this is
  // the next tool. The comparison of k with the tool level below must stay: with two tools bought,
  // tapping tool 4 is refused even when the balance covers it.
  const CommandResult quote = dryRunCommand(BuyTapTool(price));
  platform::debugLog("tool_level %d ball: %s cost: %s", k,
                     Economy(platform::services().store()).balance().toString().c_str(),
                     Economy::chargeOf(price).toString().c_str());
  // Unlike a flavour tier, a tap tool is tested for the balance before its dialog opens.
  if (k == toolLevel && quote.succeeded()) {
    purchase_.setRowId(GameData::TAP_TOOL_GROUP, cell + kItemPictureBase, price.toString(), tapToolDescription(k));
    purchase_.setVisible(true);
  } else {
    refusal_.setRowId(GameData::TAP_TOOL_GROUP, cell + kItemPictureBase, price.toString(), "", tapToolDescription(k));
    refusal_.setVisible(true);
  }
}

void ShopOffers::offerRepairTool(int tool) {
  // An index out of range opens no dialog. The test must come first, as the index is used
  // unchecked in the table below.
  if (tool < 0 || tool >= repair_tools::TOOL_COUNT) return;
  const repair_tools::RepairTool& kind = repair_tools::all()[static_cast<std::size_t>(tool)];
  const int rowId = repair_tools::FIRST_ROW_ID + tool;
  const int picture = repair_tools::FIRST_PICTURE + tool;
  // The dry run applies the same limit and balance tests as the real purchase, so the offer and
  // the later charge follow one rule.
  if (dryRunCommand(BuyRepairTool(tool, Economy::repairToolPrice())).succeeded()) {
    purchase_.setRowId(rowId, picture, Economy::REPAIR_TOOL_PRICE, kind.description);
    purchase_.setVisible(true);
  } else {
    // The same message whether the limit or the balance is the cause.
    refusal_.setRowId(rowId, picture, Economy::REPAIR_TOOL_PRICE, repair_tools::LIMIT_TEXT, kind.description);
    refusal_.setVisible(true);
  }
}
