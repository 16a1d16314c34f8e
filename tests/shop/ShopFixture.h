#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/bignum/BigNumber.h"
#include "platform/core/Label.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/ScrollView.h"
#include "shop/ShopLayer.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"
#include "ui/CantLevelUpDialog.h"
#include "ui/LevelUpDialog.h"

// The shop shown on a 320 x 480 screen of its own (design points = pixels,
// the "sd" art), built after the test has prepared the store. The scroll
// window spans y 65 to 395 and first shows the top of the content, so a
// content point (x, y) lies at world (x + 40, y - 500).
class ShopFixture : public ::testing::Test {
 protected:
  ShopFixture() : app({320, 480}) {
    app.stage().setContentScaleFactor(1);
    app.stage().resources().setSearchPaths({"sd"});
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      app.stage().spriteFrames().addSpriteFramesWithFile(sheet);
    }
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  }

  void build() {
    auto scene = platform::Scene::create();
    auto layer = ShopLayer::create();
    ASSERT_NE(layer, nullptr);
    shop = scene->addChild(std::move(layer), 0, "shopLayer");
    purchase = shop->levelUpDialog();
    refusal = shop->cantLevelUpDialog();
    app.stage().runWithScene(std::move(scene));
  }

  void setBalls(const platform::BigNumber& balls) {
    writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, balls * 100);
  }
  platform::BigNumber balance() { return readStoredNumber(app.store, GameData::KEY_TOTAL_BALL); }
  platform::BigNumber rate() { return readStoredNumber(app.store, GameData::KEY_TOTAL_BIRTH); }
  int toolLevel(int group) { return app.store.getInteger(GameData::toolLevelKey(group)); }

  static platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  platform::Node* cellButton(int cell) { return app.find("cell_" + std::to_string(cell) + "_button"); }
  std::string pictureOf(int cell) {
    return app.find<platform::Sprite>("cell_" + std::to_string(cell) + "_picture")->frameName();
  }
  bool doneShown(int cell) { return app.find("cell_" + std::to_string(cell) + "_done")->isVisible(); }
  std::string label(platform::Node* dialog, const char* name) {
    return dynamic_cast<platform::Label*>(dialog->findByName(name))->string();
  }
  std::string dialogPicture(platform::Node* dialog) {
    return dynamic_cast<platform::Sprite*>(dialog->findByName("pictureSprite"))->frameName();
  }
  // Scrolls the content so that content height y shows at world height worldY.
  void scrollContentTo(float y, float worldY) {
    platform::ScrollView* scroll = shop->scrollView();
    scroll->scrollBy(worldY - scroll->innerContainer()->convertToWorldSpace({0, y}).y);
  }
  // Taps a cell after scrolling it into the middle of the window.
  void tapCell(int cell) {
    scrollContentTo(cellButton(cell)->position().y, 230);
    app.tap(centreOf(cellButton(cell)));
  }
  void confirm() { app.tap(centreOf(purchase->findByName("confirmButton"))); }
  void closeDialogs() {
    purchase->setVisible(false);
    refusal->setVisible(false);
  }

  platform::TestApp app;
  ShopLayer* shop = nullptr;
  LevelUpDialog* purchase = nullptr;
  CantLevelUpDialog* refusal = nullptr;
};
