#pragma once

class CantLevelUpDialog;
class LevelUpDialog;

// What a tap in the shop offers: the purchase dialog filled for what can be
// bought now, otherwise the refusal dialog with the reason. Nothing is
// bought here; the purchase dialog's confirm does that.
class ShopOffers {
 public:
  // Offers through the shop's two dialogs, which outlive the offers.
  ShopOffers(LevelUpDialog& purchase, CantLevelUpDialog& refusal);

  // Power item cell of a flavour's tier: purchasable at its flavour level and in order; the balance is left to the dialog.
  void offerFlavourItem(int cell);
  // Power item cell of a tap tool: purchasable as the next one and when the balance covers it.
  void offerTapTool(int cell);
  // Repair tool 0-2: purchasable below the limit and when the balance covers it.
  void offerRepairTool(int tool);

 private:
  LevelUpDialog& purchase_;
  CantLevelUpDialog& refusal_;
};
