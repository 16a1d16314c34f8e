#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/GameApp.h"
#include "platform/bignum/BigNumber.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/testing/TestApp.h"
#include "production/BallLayer.h"
#include "production/GameLayer.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"

// Launches the game and waits until the main scene is up; returns its factory.
inline BallLayer* launchFactory(platform::TestApp& app) {
  if (!app.launch(std::make_unique<GameApp>())) return nullptr;
  app.run(0.6f);
  return app.find<BallLayer>("ballLayer");
}

// The whole game on a 320 x 480 screen (design points = pixels), with the
// store prepared by the test before launch.
class FactoryFixture : public ::testing::Test {
 protected:
  FactoryFixture() : app({320, 480}) {}

  // Launches the game and waits until the main scene is up.
  void launch() {
    factory = launchFactory(app);
    ASSERT_NE(factory, nullptr);
  }

  std::string stored(const char* key) { return app.store.getString(key, "0"); }
  platform::BigNumber balance() { return readStoredNumber(app.store, GameData::KEY_TOTAL_BALL); }
  std::string rateText() { return app.find<platform::Label>("rateLabel")->string(); }
  std::string balanceText() { return app.find<platform::Label>("balanceLabel")->string(); }
  // The centre of the pool in world points.
  platform::Vec2 poolCentre() { return factory->pool()->position(); }

  platform::TestApp app;
  BallLayer* factory = nullptr;
};
