#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"

namespace platform {
class MenuItem;
class Sprite;
}  // namespace platform

// The row of four tabs along the bottom of the screen: home (the production
// screen), tool (the shop), info (the statistics) and gift (the calendar).
// Each tab shows its own screen and hides the other three; the tutorial step
// decides which tabs can be used. The home tab carries the fault indicator,
// and the other three ask the host for an advertisement now and then.
class TabBarLayer : public platform::Layer {
 public:
  // A screen a tab shows: its node (not owned; null while the game has none),
  // what brings it up to date (empty for nothing) and its dialogs (not owned),
  // which close when the screen is left and, while one is open, keep the tabs
  // from taking touches.
  struct Screen {
    platform::Node* node = nullptr;
    std::function<void()> refresh;
    std::vector<platform::Node*> dialogs;
  };
  // The four screens, handed over by the main scene that holds them.
  struct Screens {
    Screen game;
    Screen shop;
    Screen info;
    Screen gift;
  };

  // A new tab bar, or null when it cannot be built.
  static std::unique_ptr<TabBarLayer> create();
  ~TabBarLayer() override;
  bool init() override;

  // Stores the screens the tabs switch between (a copy), replacing earlier ones,
  // and enables the tabs again.
  void setScene(Screens screens);
  // Enables the tool, info and gift tabs the tutorial step allows (a tab without a screen stays disabled).
  void updateTab();
  // Shows or hides the fault indicator on the home tab.
  void showError(bool shown);
  // Whether a dialog of a shown screen is open.
  bool dialogOpen() const;

  // The tabs' actions: each hides the other screens and shows its own.
  void menuGameCallback();
  void menuShopCallback();
  void menuInfoCallback();
  void menuGiftCallback();
  // Asks the host for an interstitial advertisement on one call in five.
  void showGAD();

  const char* className() const override { return "TabBarLayer"; }

 private:
  enum Tab { Home, Tool, Info, Gift, TabCount };

  // Makes tab k from its pictures, sized and placed along the bar, in a menu of its own.
  platform::MenuItem* addTab(int k, const char* normal, const char* pressed, const char* disabled,
                             void (TabBarLayer::*action)());
  void addFaultIndicator();
  // A guard in front of the tabs that takes the touches on them while a dialog is open, closing it.
  void addDialogGuard();
  // Whether a world point lies on one of the tabs.
  bool onATab(platform::Vec2 point) const;
  void closeDialogs();
  // Hides screen and closes its dialogs.
  static void leave(const Screen& screen);
  // Hides every screen but shown, refreshes it, asks for an advertisement, then shows it.
  void switchTo(const Screen& shown);
  // The four screens in tab order.
  std::array<const Screen*, TabCount> screens() const;

  // Where the bar starts across and where it stands, in design points.
  float left_ = 0;
  float bottom_ = 0;
  float targetWidth_ = 0;
  std::array<platform::MenuItem*, TabCount> tabs_{};
  platform::Sprite* faultIndicator_ = nullptr;
  Screens screens_;
};
