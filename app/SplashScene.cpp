/*
 * Shows one picture, then hands over to the main scene through the stage's prepared scene. Both
 * timers start in onEnter: the first builds the main scene at 0.05 s, the second runs finishSplash
 * at 0.5 s.
 */
#include "app/SplashScene.h"

#include "app/HelloWorld.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"

namespace {
constexpr float kSplashSeconds = 0.5f;
// When the main scene is built: after the splash's first frames have shown it.
constexpr float kBuildMainSceneAfter = 0.05f;
}

SplashScene::~SplashScene() = default;

std::unique_ptr<platform::Scene> SplashScene::createScene() { return platform::Scene::holding(create()); }

std::unique_ptr<SplashScene> SplashScene::create() { return platform::makeNode<SplashScene>(); }

bool SplashScene::init() {
  if (!Layer::init()) return false;
  // A missing picture does not fail init, so the change to the main scene still takes place.
  if (auto splash = platform::Sprite::create("splash.png")) {
    splash->setPosition(platform::Stage::current().visibleCentre());
    addChild(std::move(splash), 0, "splash");
  }
  return true;
}

void SplashScene::onEnter() {
  Layer::onEnter();
  scheduleOnce([](float) { platform::Stage::current().prepareScene(HelloWorld::createScene()); },
               kBuildMainSceneAfter, "buildMainScene");
  scheduleOnce([this](float elapsed) { finishSplash(elapsed); }, kSplashSeconds, "finishSplash");
}

void SplashScene::finishSplash(float) {
  platform::Stage& stage = platform::Stage::current();
  // Builds the main scene now if none is prepared, so runPreparedScene has one to run.
  if (!stage.preparedScene()) stage.prepareScene(HelloWorld::createScene());
  stage.runPreparedScene();
}
