#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/LevelLayer.h"
#include "levels/LevelRowLayer.h"
#include "platform/bignum/BigNumber.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "tests/support/TestSupport.h"
#include "ui/LevelUpDialog.h"

using test_support::centreOf;

// The flavour drawer on a 320 x 480 screen of its own (design points =
// pixels, the "sd" art), above a plain layer that counts the touches that
// reach it, with the store prepared by the test before the drawer is built.
class DrawerFixture : public ::testing::Test {
 protected:
  explicit DrawerFixture(platform::Size frame = {320, 480}) : app(frame) {
    app.stage().setContentScaleFactor(1);
    app.stage().resources().setSearchPaths({"sd"});
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      app.stage().spriteFrames().addSpriteFramesWithFile(sheet);
    }
  }

  // Builds the drawer at a tutorial step.
  void build(int step = 15) {
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, step);
    auto scene = platform::Scene::create();
    screen = scene->addChild(platform::Layer::create());
    below = screen->addChild(platform::Layer::create());
    auto counter = std::make_unique<platform::TouchListener>();
    counter->onTouchBegan = [this](platform::Touch&, platform::TouchEvent&) {
      ++touchesBelow;
      return false;
    };
    below->addTouchListener(std::move(counter));
    auto layer = LevelLayer::create();
    ASSERT_NE(layer, nullptr);
    drawer = screen->addChild(std::move(layer), 0, "levelLayer");
    dialog = drawer->levelUpDialog();
    app.stage().runWithScene(std::move(scene));
  }

  void setBalance(const platform::BigNumber& hundredths) {
    writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, hundredths);
  }
  platform::BigNumber balance() { return readStoredNumber(app.store, GameData::KEY_TOTAL_BALL); }
  int level(int flavour) { return app.store.getInteger(GameData::rowLevelKey(flavour)); }
  int step() { return app.store.getInteger(GameData::KEY_TUTORIAL_STEP); }

  platform::Node* handle() { return app.find("drawerHandle"); }
  platform::Node* part(const char* name) { return dialog->findByName(name); }
  // Taps the handle and lets the drawer settle.
  void tapHandle() {
    app.tap(centreOf(handle()));
    app.run(0.4f);
  }
  void tapRowButton(int flavour) { app.tap(centreOf(app.find("row_" + std::to_string(flavour) + "_button"))); }
  void confirm() { app.tap(centreOf(part("confirmButton"))); }
  std::size_t played(const char* sound) { return app.audio.played(sound).size(); }

  platform::TestApp app;
  platform::Layer* screen = nullptr;
  platform::Layer* below = nullptr;
  LevelLayer* drawer = nullptr;
  LevelUpDialog* dialog = nullptr;
  int touchesBelow = 0;
};
