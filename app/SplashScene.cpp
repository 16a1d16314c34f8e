/*
 * Shows one picture, waits, then swaps in the main scene; init builds the layer and onEnter starts
 * the wait.
 */
#include "app/SplashScene.h"

#include "app/HelloWorld.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"

namespace {
constexpr float kSplashSeconds = 0.5f;
}

SplashScene::~SplashScene() = default;

std::unique_ptr<platform::Scene> SplashScene::createScene() { return platform::Scene::holding(create()); }

std::unique_ptr<SplashScene> SplashScene::create() { return platform::makeNode<SplashScene>(); }

bool SplashScene::init() {
  if (!Layer::init()) return false;
  // Without the picture the layer stays empty, and the change to the main scene still follows.
  if (auto splash = platform::Sprite::create("splash.png")) {
    splash->setPosition(platform::Stage::current().visibleCentre());
    addChild(std::move(splash), 0, "splash");
  }
  return true;
}

void SplashScene::onEnter() {
  Layer::onEnter();
  // Scheduled on entry rather than in init, so building the scene early does not start the delay.
  scheduleOnce([this](float elapsed) { finishSplash(elapsed); }, kSplashSeconds, "finishSplash");
}

void SplashScene::finishSplash(float) { platform::Stage::current().replaceScene(HelloWorld::createScene()); }
