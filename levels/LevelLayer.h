#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "levels/DrawerCourse.h"
#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "state/GameData.h"

namespace platform {
class Button;
class ListView;
class MenuItem;
class Sprite;
class Touch;
struct TouchEvent;
}  // namespace platform

class LevelRowLayer;
class LevelUpDialog;

// The flavour drawer: a panel with the list of the fourteen flavour rows that
// lies beyond the right edge of the screen with only its handle showing. A tap
// or a drag on the handle slides the whole layer open or closed. It owns the
// level-up dialog the rows share, opens the next flavour after a first
// purchase and carries the drawer's steps of the tutorial.
class LevelLayer : public platform::Layer {
 public:
  // What the production screen does for the drawer; an empty callable does nothing.
  struct Game {
    // Shows the production screen's last tutorial page.
    std::function<void()> showTut8;
  };

  // A new closed drawer, or null when its art is missing.
  static std::unique_ptr<LevelLayer> create();
  ~LevelLayer() override;
  bool init() override;

  // Stores (a copy of) the production screen's callables, replacing the previous ones.
  void setGame(Game game) { game_ = std::move(game); }
  // Refreshes every row from the store, in list order.
  void update_all_level_row();
  // Lets the player use the handle.
  void unlockDrawer();
  // Fills the shared dialog for a row with a price (whole balls) and shows it; nothing before the tutorial's step 4.
  void showLevelUpDialog(LevelRowLayer* row, int rowIndex, const std::string& cost);
  // A flavour was bought for the first time: opens the next one and moves the tutorial on.
  void showNextRow(int rowIndex);

  // Claims a touch that starts on the handle once the tutorial allows it.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // The drawer follows the finger; a reversal of more than 60 points changes where it goes.
  void touchMoved(platform::Touch& touch, platform::TouchEvent& event);
  // The drawer settles open or closed in 0.3 s.
  void touchEnded(platform::Touch& touch, platform::TouchEvent& event);

  // The drawer's x when open (the closed one is 0).
  float openX() const;
  LevelRowLayer* row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
  LevelUpDialog* levelUpDialog() const { return levelUpDialog_; }
  const char* className() const override { return "LevelLayer"; }

 private:
  bool buildPanel();
  bool buildRows();
  bool buildTutorial();
  void listenForDrags();
  // The confirm button of tutorial page 3.
  void confirmTutorial();
  // Slides the drawer horizontally to x in 0.3 s.
  void slideTo(float x);

  platform::Vec2 visibleOrigin_;
  platform::Size visibleSize_;
  platform::ListView* levelList_ = nullptr;
  platform::MenuItem* drawerHandle_ = nullptr;
  LevelUpDialog* levelUpDialog_ = nullptr;
  platform::Sprite* tutHand_ = nullptr;
  platform::Sprite* tutPage_ = nullptr;
  platform::Button* tutConfirmButton_ = nullptr;
  std::array<LevelRowLayer*, GameData::FLAVOUR_COUNT> rows_{};
  Game game_;
  DrawerCourse course_;
};
