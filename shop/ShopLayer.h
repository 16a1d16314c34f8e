#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "platform/widgets/Widget.h"
#include "shop/RepairTools.h"
#include "state/ToolItems.h"

namespace platform {
class Label;
class Layer;
class ScrollView;
class Sprite;
}  // namespace platform

class CantLevelUpDialog;
class LevelUpDialog;
class ShareDialog;
class ShopOffers;

// The shop screen: one scrolling panel with the repair tools, the magic
// button that opens the share dialog, and the grid of 48 power items (three
// multipliers for each flavour and six tap tools). It owns its purchase,
// refusal and share dialogs. What it shows changes only when
// updateToolDisplay runs; every purchase is one change of the save.
class ShopLayer : public platform::Layer {
 public:
  // A new shop showing the stored tools, or null when its art is missing.
  static std::unique_ptr<ShopLayer> create();
  ~ShopLayer() override;
  bool init() override;

  // A tap on power item cell (0-47): the purchase dialog, or the refusal dialog with the reason.
  void shopMiniPower(int cell);
  // The purchase dialog's confirm: buys the item of rowId (0-13 flavour tier, 14 tap tool, 16-18 repair tool) at cost.
  void confirmCallback(int action, int rowId, const std::string& cost);
  // Redraws the 48 items (own, closed or bought picture) and the repair-tool counts from the store.
  void updateToolDisplay();
  // The magic button: shows the share dialog.
  void shareFb();
  // A repair button (tool 0-2): the purchase dialog, or the refusal dialog at the limit or when short of balls.
  void buyFixItem(int tool);

  platform::ScrollView* scrollView() const { return scrollView_; }
  LevelUpDialog* levelUpDialog() const { return levelUpDialog_; }
  CantLevelUpDialog* cantLevelUpDialog() const { return cantLevelUpDialog_; }
  ShareDialog* shareDialog() const { return shareDialog_; }
  const char* className() const override { return "ShopLayer"; }

 private:
  bool buildScrollView();
  bool addSections(platform::Node& content);
  bool addRepairSection(platform::Node& content);
  bool addItemCells(platform::Node& content);
  bool addMagicButton(platform::Node& content);
  bool addDialogs();
  // The scroll view's touch stages: four moves make the touch a drag rather than a tap.
  void trackDrag(platform::TouchEventType type);
  // A click on a cell, unless the touch has become a drag.
  void tapCell(int cell);
  void showRepairCounts();

  // The stage's layout area, which the screen is laid out in.
  platform::Rect area_;
  platform::ScrollView* scrollView_ = nullptr;
  std::array<platform::Sprite*, tool_items::CELL_COUNT> itemSprites_{};
  std::array<platform::Sprite*, tool_items::CELL_COUNT> doneSprites_{};
  std::array<platform::Label*, repair_tools::TOOL_COUNT> countLabels_{};
  int dragMoveCount_ = 0;
  bool dragged_ = false;
  LevelUpDialog* levelUpDialog_ = nullptr;
  CantLevelUpDialog* cantLevelUpDialog_ = nullptr;
  ShareDialog* shareDialog_ = nullptr;
  std::unique_ptr<ShopOffers> offers_;
};
