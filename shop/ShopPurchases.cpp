// What the shop sells: the dialogs a tap opens and the purchases they confirm.
#include <cstdio>

#include "levels/CantLevelUpDialog.h"
#include "levels/LevelUpDialog.h"
#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "shop/ShopLayer.h"
#include "state/GameData.h"
#include "state/StateChange.h"
#include "state/StoredLevel.h"
#include "state/StoredNumber.h"

using platform::BigNumber;

namespace {

// Picture indices of the power items in the dialogs: cell + 100.
constexpr int kItemPictureBase = 100;

// The number is the level the tier asks for, so tier 1 names level 30 of the flavour. snprintf
// cuts a text that outgrows the buffer and still terminates it.
std::string unlockMessage(int tier, int flavour) {
  char text[128];
  std::snprintf(text, sizeof text, "集滿%d個%s可解鎖", tool_items::requiredFlavourLevel(tier),
                GameData::LEVEL_NAME[static_cast<std::size_t>(flavour)]);
  return text;
}

std::string tapToolDescription(int k) {
  return "購買道具可以讓機器產能增到\n每次 " + tool_items::tapToolYieldText(k) + " 顆";
}

}  // namespace

void ShopLayer::shopMiniPower(int cell) {
  // The range test comes first because the cell goes on to index ITEM_DESC and the price tables.
  // Cell 41 is the last to reach showFlavourItem, as flavour 13 tier 2; cell 42 reaches
  // showTapTool as tool 0.
  if (cell < 0 || cell >= tool_items::CELL_COUNT) return;
  if (tool_items::isTapTool(cell)) {
    showTapTool(cell);
  } else {
    showFlavourItem(cell);
  }
}

void ShopLayer::showFlavourItem(int cell) {
  const int flavour = tool_items::groupOfCell(cell);
  const int tier = tool_items::tierOfCell(cell);
  const platform::KeyValueStore& store = platform::services().store();
  const int toolLevel = store.getInteger(GameData::toolLevelKey(flavour));
  const int level = readFlavourLevel(store, flavour);
  const std::string price = tool_items::flavourItemPrice(flavour, tier).toString();
  const char* description = GameData::ITEM_DESC[static_cast<std::size_t>(cell)];
  // The balance is left to the purchase dialog, which tests it on confirm.
  if (level >= tool_items::requiredFlavourLevel(tier) && tier == toolLevel) {
    // The row id is the flavour, which confirmCallback routes to buyFlavourTier. Cell 4 is flavour
    // 1, tier 1: this branch needs flavour level 30 or more and exactly one tier already bought,
    // and it shows picture 104.
    levelUpDialog_->setRowId(flavour, cell + kItemPictureBase, price, description);
    levelUpDialog_->setVisible(true);
  } else {
    // Too low a level, a tier already bought and one out of order all give the unlock condition.
    cantLevelUpDialog_->setRowId(flavour, cell + kItemPictureBase, price, unlockMessage(tier, flavour), description);
    cantLevelUpDialog_->setVisible(true);
  }
  platform::log("data level %d tool level %d", toolLevel, tier);
}

void ShopLayer::showTapTool(int cell) {
  const int k = tool_items::tierOfCell(cell);
  const BigNumber price = tool_items::tapToolPrice(k);
  // Prices are whole balls but the stored balance counts hundredths, so tool 0 at 500 balls needs
  // a balance of 50000. The dialogs get the price, not the charge, since confirmCallback
  // multiplies by 100 itself.
  const BigNumber charge = price * 100;
  const StateChange change;
  const platform::KeyValueStore& store = change.store();
  const int toolLevel = store.getInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP));
  const BigNumber balance = readStoredNumber(store, GameData::KEY_TOTAL_BALL);
  platform::log("tool_level %d ball: %s cost: %s", k, balance.toString().c_str(), charge.toString().c_str());
  // Unlike a flavour tier, a tap tool is tested for the balance before its dialog opens.
  if (k == toolLevel && balance >= charge) {
    levelUpDialog_->setRowId(GameData::TAP_TOOL_GROUP, cell + kItemPictureBase, price.toString(), tapToolDescription(k));
    levelUpDialog_->setVisible(true);
  } else {
    // A tool already bought, one out of order and a short balance all end here.
    cantLevelUpDialog_->setRowId(GameData::TAP_TOOL_GROUP, cell + kItemPictureBase, price.toString(), "",
                                 tapToolDescription(k));
    cantLevelUpDialog_->setVisible(true);
  }
  updateToolDisplay();
}

// The row id alone picks the purchase, and the action is ignored. Ids 0-13 buy a flavour tier and
// 14 a tap tool; any other id is looked up among the repair tools, and one that matches none buys
// nothing.
void ShopLayer::confirmCallback(int, int rowId, const std::string& cost) {
  const auto price = BigNumber::parse(cost);
  if (!price) {
    platform::log("shop purchase of row %d refused: price \"%s\" is not a number", rowId, cost.c_str());
    return;
  }
  const BigNumber charge = *price * 100;
  if (rowId >= 0 && rowId < GameData::FLAVOUR_COUNT) {
    buyFlavourTier(rowId, charge);
  } else if (rowId == GameData::TAP_TOOL_GROUP) {
    buyTapTool(charge);
  } else if (const repair_tools::RepairTool* tool = repair_tools::byRowId(rowId)) {
    buyRepairTool(*tool, charge);
  }
}

void ShopLayer::buyFlavourTier(int flavour, const BigNumber& charge) {
  {
    // The price, the tier and the production it adds are one change of the save.
    const StateChange change;
    platform::KeyValueStore& store = change.store();
    const std::string toolKey = GameData::toolLevelKey(flavour);
    const int toolLevel = store.getInteger(toolKey);
    BigNumber balance = readStoredNumber(store, GameData::KEY_TOTAL_BALL);
    // Nothing is charged for a short balance, nor once all three tiers are bought.
    if (balance >= charge && toolLevel >= 0 && toolLevel < tool_items::FLAVOUR_TIER_COUNT) {
      balance -= charge;
      const int level = readFlavourLevel(store, flavour);
      // The gain must be worked out from the tool level before it is raised. At flavour level 30
      // with one tier bought, the multiplier goes from 2 to 20, which adds 30 x 18 times the
      // flavour's level_init_birth.
      writeStoredNumber(store, GameData::KEY_TOTAL_BIRTH,
                        readStoredNumber(store, GameData::KEY_TOTAL_BIRTH) +
                            tool_items::flavourTierGain(flavour, level, toolLevel));
      store.setInteger(toolKey, toolLevel + 1);
      writeStoredNumber(store, GameData::KEY_TOTAL_BALL, balance);
    }
  }
  // The inner block has ended the StateChange by now, so the redraw reads the store with the whole
  // purchase written.
  updateToolDisplay();
  levelUpDialog_->setVisible(false);
}

void ShopLayer::buyTapTool(const BigNumber& charge) {
  {
    const StateChange change;
    platform::KeyValueStore& store = change.store();
    const std::string toolKey = GameData::toolLevelKey(GameData::TAP_TOOL_GROUP);
    const int toolLevel = store.getInteger(toolKey);
    BigNumber balance = readStoredNumber(store, GameData::KEY_TOTAL_BALL);
    // A balance equal to the charge is enough. Levels 0-5 can still buy; at 6 every tap tool is
    // owned and a confirm takes nothing.
    if (balance >= charge && toolLevel >= 0 && toolLevel < tool_items::TAP_TOOL_COUNT) {
      balance -= charge;
      store.setInteger(toolKey, toolLevel + 1);
      writeStoredNumber(store, GameData::KEY_TOTAL_BALL, balance);
    }
  }
  levelUpDialog_->setVisible(false);
  updateToolDisplay();
}

void ShopLayer::buyFixItem(int tool) {
  if (tool < 0 || tool >= repair_tools::TOOL_COUNT) return;
  const repair_tools::RepairTool& kind = repair_tools::all()[static_cast<std::size_t>(tool)];
  const platform::KeyValueStore& store = platform::services().store();
  const int count = store.getInteger(kind.countKey);
  const BigNumber balance = readStoredNumber(store, GameData::KEY_TOTAL_BALL);
  // Tool 2 gets row id 18, the id by which confirmCallback finds the repair tool again.
  const int rowId = repair_tools::FIRST_ROW_ID + tool;
  const int picture = repair_tools::FIRST_PICTURE + tool;
  // This test only chooses the dialog. buyRepairTool reads the count and the balance again on each
  // confirm, because one open dialog can serve several purchases.
  if (count < repair_tools::LIMIT && balance >= BigNumber(std::string_view(repair_tools::PRICE)) * 100) {
    levelUpDialog_->setRowId(rowId, picture, repair_tools::PRICE, kind.description);
    levelUpDialog_->setVisible(true);
  } else {
    // The same message whether the limit or the balance is the cause.
    cantLevelUpDialog_->setRowId(rowId, picture, repair_tools::PRICE, repair_tools::LIMIT_TEXT, kind.description);
    cantLevelUpDialog_->setVisible(true);
  }
}

void ShopLayer::buyRepairTool(const repair_tools::RepairTool& tool, const BigNumber& charge) {
  {
    const StateChange change;
    platform::KeyValueStore& store = change.store();
    const int count = store.getInteger(tool.countKey);
    BigNumber balance = readStoredNumber(store, GameData::KEY_TOTAL_BALL);
    // The purchase that reaches the limit still leaves the dialog open; the next confirm finds the
    // count at the limit, closes the dialog and charges nothing. A short balance also changes
    // nothing, but leaves the dialog open.
    if (count >= repair_tools::LIMIT) {
      levelUpDialog_->setVisible(false);
    } else if (balance >= charge) {
      // The dialog stays open, so the player can buy several in a row.
      balance -= charge;
      store.setInteger(tool.countKey, count + 1);
      writeStoredNumber(store, GameData::KEY_TOTAL_BALL, balance);
    }
  }
  updateToolDisplay();
}
