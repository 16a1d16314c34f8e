#include "app/GameApp.h"

#include "app/DisplayChoice.h"
#include "app/GameArt.h"
#include "app/HelloWorld.h"
#include "app/SplashScene.h"
#include "platform/core/Stage.h"
#include "platform/services/Audio.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace {

// The game's name, the title of its view and so of its window.
constexpr const char* kGameName = "Glacimo Factory";

// Every screen lays out the same 320 x 480 design; of it, the 270 x 480 points
// that a 9:16 phone shows stay visible on any shape of screen.
constexpr platform::Size kDesignSize{320, 480};
constexpr platform::Size kAlwaysVisible{270, 480};

}  // namespace

GameApp::~GameApp() = default;

platform::GraphicsContextAttributes GameApp::graphicsContextAttributes() const { return {8, 8, 8, 8, 24, 8}; }

platform::LaunchResult GameApp::applicationDidFinishLaunching() {
  platform::Stage& stage = platform::Stage::current();
  if (!stage.view()) stage.setView(stage.createView(kGameName));
  platform::View& view = *stage.view();

  stage.setDisplayStats(false);
  stage.setAnimationInterval(1.0 / 60);

  const platform::Size frame = view.frameSize();
  platform::debugLog("screen width %f height %f", frame.width, frame.height);

  const DisplayChoice choice = chooseDisplay(frame.width, frame.height);
  stage.setContentScaleFactor(static_cast<float>(choice.contentScale));
  view.setDesignResolutionSize(kDesignSize.width, kDesignSize.height, platform::ResolutionPolicy::NoBorder);
  view.setMinimumVisibleSize(kAlwaysVisible);
  stage.resources().setSearchPaths(choice.folders);

  // Said once here, before any scene asks for a picture the folders lack.
  GameArt art;
  art.checkFiles(stage.resources());
  if (art.noneFound()) {
    platform::log("%s", art.report(stage.resources()).c_str());
    return platform::LaunchResult::MissingArt;
  }
  for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
    stage.spriteFrames().addSpriteFramesWithFile(sheet);
  }
  art.checkFrames(stage.spriteFrames());
  if (!art.complete()) platform::log("%s", art.report(stage.resources()).c_str());

  stage.runWithScene(SplashScene::createScene());
  return platform::LaunchResult::Running;
}

void GameApp::applicationScreenSizeChanged() {
  // Every screen lays itself out once, when it is made, and keeps its state in
  // the store: a main scene made anew is the same game laid out for the new shape.
  const platform::Size frame = platform::Stage::current().view()->frameSize();
  platform::debugLog("screen width %f height %f", frame.width, frame.height);
  platform::Stage::current().replaceScene(HelloWorld::createScene());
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
