#include "app/GameApp.h"

#include <algorithm>

#include "app/SplashScene.h"
#include "platform/core/Stage.h"
#include "platform/services/Audio.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

// The game's name, the title of its view and so of its window.
constexpr const char* kGameName = "Glacimo Factory";

// Resolution choices by screen size: large screens use the sharpest art and a
// 320 x 480 design; small ones lay out in their own pixels with the smallest art.
struct DisplayChoice {
  double contentScale;
  bool fixedDesign;
  std::vector<std::string> folders;
};

DisplayChoice chooseDisplay(float width, float height) {
  const double longest = std::max(width, height);
  if (width >= 1440 || height >= 1440) return {longest / 480, true, {"xhd", "hd", "sd"}};
  if (width >= 960 || height >= 960) return {longest / 480, true, {"hd", "sd"}};
  return {480 / longest, false, {"sd"}};
}

}  // namespace

GameApp::~GameApp() = default;

platform::GraphicsContextAttributes GameApp::graphicsContextAttributes() const { return {8, 8, 8, 8, 24, 8}; }

bool GameApp::applicationDidFinishLaunching() {
  platform::Stage& stage = platform::Stage::current();
  if (!stage.view()) stage.setView(stage.createView(kGameName));
  platform::View& view = *stage.view();

  stage.setDisplayStats(false);
  stage.setAnimationInterval(1.0 / 60);

  const platform::Size frame = view.frameSize();
  platform::log("screen width %f height %f", frame.width, frame.height);

  const DisplayChoice choice = chooseDisplay(frame.width, frame.height);
  stage.setContentScaleFactor(static_cast<float>(choice.contentScale));
  if (choice.fixedDesign) {
    view.setDesignResolutionSize(320, 480, platform::ResolutionPolicy::NoBorder);
  } else {
    view.setDesignResolutionSize(frame.width, frame.height, platform::ResolutionPolicy::NoBorder);
  }
  stage.resources().setSearchPaths(choice.folders);

  for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
    stage.spriteFrames().addSpriteFramesWithFile(sheet);
  }

  stage.runWithScene(SplashScene::createScene());
  return true;
}

void GameApp::applicationDidEnterBackground() {
  platform::Stage::current().stopAnimation();
  platform::services().audio().pauseBackgroundMusic();
  platform::services().audio().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
  platform::Stage::current().startAnimation();
  platform::services().audio().resumeBackgroundMusic();
  platform::services().audio().resumeAllEffects();
}
