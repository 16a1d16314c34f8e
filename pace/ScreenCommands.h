#pragma once

#include <optional>

#include "pace/GameCommands.h"

class HeadlessGame;
class LevelUpDialog;

// The player's commands given as the screens take them: a flavour row's
// level-up button, a shop cell or repair-tool button, then the confirm of the
// purchase dialog that opened (which checks the balance and hands the
// purchase back to its screen); the repair buttons; the share dialog's
// Facebook button; a tap on today's calendar cell.
class ScreenCommands final : public GameCommands {
 public:
  explicit ScreenCommands(HeadlessGame& game) : game_(game) {}

  std::optional<platform::BigNumber> buyLevel(int flavour) override;
  std::optional<platform::BigNumber> buyFlavourTier(int flavour) override;
  std::optional<platform::BigNumber> buyTapTool() override;
  std::optional<platform::BigNumber> buyRepairTool(int kind) override;
  void repair(int kind) override;
  bool share() override;
  bool claimGift() override;

 private:
  // Confirms the open purchase dialog; the price it showed when the count under key grew by one.
  std::optional<platform::BigNumber> confirm(LevelUpDialog& dialog, const std::string& countKey);
  // Closes whatever purchase or refusal dialog the shop has open.
  void closeShopDialogs();
  bool shopOpen();

  HeadlessGame& game_;
};
