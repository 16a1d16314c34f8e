#pragma once

#include <memory>

#include "platform/core/Scene.h"

// The picture shown for half a second while the game starts.
class SplashScene : public platform::Layer {
 public:
  // A new scene holding one splash layer.
  static std::unique_ptr<platform::Scene> createScene();
  static std::unique_ptr<SplashScene> create();
  ~SplashScene() override;

  bool init() override;
  // Schedules the change to the main scene.
  void onEnter() override;
  // Replaces the splash with the main scene, without a transition.
  void finishSplash(float elapsed);

  const char* className() const override { return "SplashScene"; }
};
