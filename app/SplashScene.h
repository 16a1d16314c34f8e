#pragma once

#include <memory>

#include "platform/core/Scene.h"

// The picture shown for half a second while the game starts. The main scene
// is built in the splash's first frame and kept by the stage as its prepared
// scene, so its pictures and texts can be made ready while the splash shows.
class SplashScene : public platform::Layer {
 public:
  // A new scene holding one splash layer.
  static std::unique_ptr<platform::Scene> createScene();
  static std::unique_ptr<SplashScene> create();
  ~SplashScene() override;

  bool init() override;
  // Schedules the building of the main scene and the change to it.
  void onEnter() override;
  // Replaces the splash with the main scene, without a transition.
  void finishSplash(float elapsed);

  const char* className() const override { return "SplashScene"; }
};
