#pragma once

#include <memory>

#include "platform/core/Scene.h"

class GameLayer;
class GiftLayer;
class InfoLayer;
class ShopLayer;
class TabBarLayer;

// The main scene's layer: it creates the game's screens and the tab bar
// once, starts the music, and relays the production screen's calls to the
// tab bar.
class HelloWorld : public platform::Layer {
 public:
  // A new scene holding one main layer.
  static std::unique_ptr<platform::Scene> createScene();
  static std::unique_ptr<HelloWorld> create();
  ~HelloWorld() override;

  bool init() override;

  // The production screen (a GameLayer; the getter keeps the name the tab bar and the other screens call).
  GameLayer* getBallLayer() const { return gameLayer_; }
  // The shop screen, hidden until the player chooses it.
  ShopLayer* getShopLayer() const { return shopLayer_; }
  // The statistics screen.
  InfoLayer* getInfoLayer() const { return infoLayer_; }
  // The gift calendar.
  GiftLayer* getGiftLayer() const { return giftLayer_; }
  // The tab bar along the bottom.
  TabBarLayer* getTabBar() const { return tabBar_; }
  // Shows or hides the tab bar's fault indicator.
  void showError(bool shown);
  // Enables the tab buttons the tutorial step allows.
  void updateTab();

  const char* className() const override { return "HelloWorld"; }

 private:
  // The screens in the order they are made, each once, and the tab bar that switches between them.
  void createScreens();

  GameLayer* gameLayer_ = nullptr;
  ShopLayer* shopLayer_ = nullptr;
  InfoLayer* infoLayer_ = nullptr;
  GiftLayer* giftLayer_ = nullptr;
  TabBarLayer* tabBar_ = nullptr;
};
