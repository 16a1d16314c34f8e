#pragma once

#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"

namespace platform {
class Button;
class Sprite;
}  // namespace platform

class BallLayer;
class LevelLayer;

// The production screen: the factory (BallLayer) with the flavour drawer
// (LevelLayer) above it, the last tutorial page, and the relay from both to
// the main scene's tab bar.
class GameLayer : public platform::Layer {
 public:
  // What the main scene does for the production screen; an empty callable does nothing.
  struct World {
    // Shows or hides the tab bar's fault indicator.
    std::function<void(bool shown)> showError;
    // Enables the tab buttons the tutorial step allows.
    std::function<void()> updateTab;
  };

  // A new production screen, or null when it cannot be built.
  static std::unique_ptr<GameLayer> create();
  bool init() override;

  // Stores (a copy of) the main scene's callables, replacing the previous ones.
  void setWorld(World world) { world_ = std::move(world); }
  // Shows or hides the tab bar's fault indicator.
  void showError(bool shown);
  // Re-enables the tab buttons the tutorial step allows.
  void updateTab();
  // Lets the player open the flavour drawer.
  void unlockDrawer();
  // Refreshes every flavour row (the player is back on this screen).
  void update_all_level_row();
  // Shows the last tutorial page with its confirm button.
  void showTut8();
  // Ends the tutorial and hides the confirm button.
  void showTut9();

  BallLayer* ballLayer() const { return ballLayer_; }
  LevelLayer* levelLayer() const { return levelLayer_; }

  const char* className() const override { return "GameLayer"; }

 private:
  // The confirm button of the last tutorial page.
  void confirmTutorial();

  platform::Vec2 visibleOrigin_;
  platform::Size visibleSize_;
  BallLayer* ballLayer_ = nullptr;
  LevelLayer* levelLayer_ = nullptr;
  World world_;
  platform::Sprite* tutPage8_ = nullptr;
  platform::Button* tutConfirmButton_ = nullptr;
};
