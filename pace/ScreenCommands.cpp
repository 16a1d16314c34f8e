/*
 * Carries out a player's commands by calling the handlers of the game's own screens, as if buttons
 * were touched. A purchase opens a dialog, reads its price, confirms it and then looks in the
 * store to see whether it went through. Dialogs are hidden again afterwards, so that none is left
 * open for the next command.
 */
#include "pace/ScreenCommands.h"

#include <string>

#include "gifts/GiftLayer.h"
#include "levels/LevelLayer.h"
#include "levels/LevelRowLayer.h"
#include "pace/HeadlessGame.h"
#include "platform/widgets/Button.h"
#include "production/BallLayer.h"
#include "shop/ShopLayer.h"
#include "social/ShareDialog.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/ToolItems.h"
#include "ui/CantLevelUpDialog.h"
#include "ui/LevelUpDialog.h"

using platform::BigNumber;

namespace {

constexpr auto kEnded = platform::TouchEventType::Ended;

}  // namespace

// The price charged, or none when the dialog did not open or the count under countKey did not rise
// by exactly one.
std::optional<BigNumber> ScreenCommands::confirm(LevelUpDialog& dialog, const std::string& countKey) {
  if (!dialog.isVisible()) return std::nullopt;
  // The price is read before the click, while the dialog still shows this purchase.
  const std::string shown = dialog.costText();
  const int before = game_.store().getInteger(countKey);
  dialog.confirmClicked(nullptr, kEnded);
  // The player closes a dialog that stays open for the next purchase.
  dialog.setVisible(false);
  if (game_.store().getInteger(countKey) != before + 1) return std::nullopt;
  return BigNumber::parse(shown);
}

bool ScreenCommands::shopOpen() { return game_.shopTabEnabled(); }

// Hides the refusal dialog too, which confirm does not touch.
void ScreenCommands::closeShopDialogs() {
  game_.shop().levelUpDialog()->setVisible(false);
  game_.shop().cantLevelUpDialog()->setVisible(false);
}

std::optional<BigNumber> ScreenCommands::buyLevel(int flavour) {
  LevelLayer& drawer = game_.drawer();
  // The drawer needs no open shop, unlike the purchases below.
  drawer.row(flavour)->levelUp(nullptr, kEnded);
  return confirm(*drawer.levelUpDialog(), GameData::rowLevelKey(flavour));
}

std::optional<BigNumber> ScreenCommands::buyFlavourTier(int flavour) {
  if (!shopOpen()) return std::nullopt;
  const std::string key = GameData::toolLevelKey(flavour);
  // The stored level doubles as the index of the next tier: flavour 2 at level 1 asks for cell 2 *
  // ITEM_TIERS + 1. At FLAVOUR_TIER_COUNT nothing is left to buy.
  const int tier = game_.store().getInteger(key);
  if (tier < 0 || tier >= tool_items::FLAVOUR_TIER_COUNT) return std::nullopt;
  game_.shop().shopMiniPower(flavour * GameData::ITEM_TIERS + tier);
  auto charged = confirm(*game_.shop().levelUpDialog(), key);
  closeShopDialogs();
  return charged;
}

std::optional<BigNumber> ScreenCommands::buyTapTool() {
  if (!shopOpen()) return std::nullopt;
  const std::string key = GameData::toolLevelKey(GameData::TAP_TOOL_GROUP);
  const int next = game_.store().getInteger(key);
  if (next < 0 || next >= tool_items::TAP_TOOL_COUNT) return std::nullopt;
  // Tap tools are bought in order, their cells following on from FIRST_TAP_CELL.
  game_.shop().shopMiniPower(tool_items::FIRST_TAP_CELL + next);
  auto charged = confirm(*game_.shop().levelUpDialog(), key);
  closeShopDialogs();
  return charged;
}

std::optional<BigNumber> ScreenCommands::buyRepairTool(int kind) {
  if (!shopOpen()) return std::nullopt;
  game_.shop().buyFixItem(kind);
  auto charged =
      confirm(*game_.shop().levelUpDialog(), Economy::REPAIR_TOOL_KEYS.at(static_cast<std::size_t>(kind)));
  closeShopDialogs();
  return charged;
}

// Kinds are numbered as in Player's fault flags: 0 machine, 1 chimney, and anything else water.
void ScreenCommands::repair(int kind) {
  BallLayer& factory = game_.factory();
  switch (kind) {
    case 0:
      factory.fix_mach(nullptr, kEnded);
      break;
    case 1:
      factory.fix_chimney(nullptr, kEnded);
      break;
    default:
      factory.fix_water(nullptr, kEnded);
      break;
  }
}

bool ScreenCommands::share() {
  if (!shopOpen()) return false;
  ShareDialog& dialog = game_.shareDialog();
  game_.shop().shareFb();
  // The dialog follows the clock every frame: its button works only while sharing is ready.
  auto* button = dynamic_cast<platform::Button*>(dialog.findByName("shareFacebookButton"));
  if (!button || !button->isEnabled()) {
    dialog.setVisible(false);
    return false;
  }
  // Success is judged by the stored share value: if it is the same after the dialog is done, the
  // share brought nothing.
  const std::string before = game_.store().getString(GameData::KEY_SHARE_POWER);
  dialog.shareOnFacebook();
  // The player completes Facebook's own share dialog.
  game_.app().facebook.finish(0, "");
  dialog.setVisible(false);
  return game_.store().getString(GameData::KEY_SHARE_POWER) != before;
}

bool ScreenCommands::claimGift() {
  if (!game_.giftTabEnabled()) return false;
  GiftLayer& calendar = game_.gifts();
  const int today = game_.app().clock.localTime().day;
  // The calendar must show the current month, and the day must have a cell; day 1 is cell 0.
  if (calendar.monthOffset() != 0 || today < 1 || today > kCalendarDays) return false;
  // The gift is already marked as received.
  if (calendar.dayGifts()[static_cast<std::size_t>(today - 1)]) return false;
  const std::size_t sent = game_.app().http.requests.size();
  calendar.clickDate(today - 1);
  // True means a request went out, not that the gift was granted; the answer comes later, while
  // frames are played.
  return game_.app().http.requests.size() > sent;
}
