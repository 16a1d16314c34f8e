/*
 * Checks how the pool of ball sprites follows the stored balance in a fully launched game. A test
 * writes the balance before or after launch, lets frames run, and then compares the factory's list
 * of balls with the ball nodes in the scene. The two differ for a while, since a ball taken off
 * the list stays on screen until its move is over. Balances are in hundredths of a ball, and the
 * list stops at 100.
 */
#include "tests/production/FactoryFixture.h"

namespace {

using platform::BigNumber;

class BallPool : public FactoryFixture {
 protected:
  // The store is filled before launch, so these balls are placed at creation and do not arrive by
  // steps. With the default rate of 0, production leaves the balance alone.
  void launchWithBalance(const char* hundredths, const char* rate = "0") {
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    app.store.setString(GameData::KEY_TOTAL_BALL, hundredths);
    app.store.setString(GameData::KEY_TOTAL_BIRTH, rate);
    launch();
  }
  // Counts by node name, so balls already unlisted but still moving are included.
  std::size_t ballsOnScreen() {
    return app.findAll([](platform::Node& node) { return node.name() == "ball"; }).size();
  }
};

TEST(BallPoolOpening, OneBallPerWholeBallUpToAHundred) {
  // 350 hundredths give 3 balls because the part ball is dropped; 25000 would be 250 and is capped
  // at 100.
  const std::vector<std::pair<const char*, std::size_t>> cases{{"0", 0}, {"350", 3}, {"25000", 100}};
  for (const auto& [hundredths, balls] : cases) {
    platform::TestApp game({320, 480});
    game.store.setString(GameData::KEY_TOTAL_BALL, hundredths);
    BallLayer* layer = launchFactory(game);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->listedBalls().size(), balls) << hundredths;
  }
}

TEST_F(BallPool, BallsPlacedAtCreationAreSilentButNewOnesSound) {
  launchWithBalance("500");
  EXPECT_TRUE(app.audio.played("Audio/icecream_produce.wav").empty());
  app.tap(poolCentre());
  EXPECT_EQ(app.audio.played("Audio/icecream_produce.wav").size(), 1u);
}

TEST_F(BallPool, ATappedBallLeavesTheMachineAndEndsItsPathInThePool) {
  launchWithBalance("0");
  // A bare touch runs no frame, so the new ball can still be checked at its spawn point.
  app.touchBegin(poolCentre());
  app.touchEnd(poolCentre());
  ASSERT_EQ(factory->listedBalls().size(), 1u);
  platform::Sprite* ball = factory->listedBalls().front();
  EXPECT_EQ(ball->position(), factory->ballSpawnPoint());
  app.run(2.3f);
  const platform::Vec2 end = factory->ballSpawnPoint() + platform::Vec2{73, -70};
  EXPECT_NEAR(ball->position().x, end.x, 0.5);
  EXPECT_NEAR(ball->position().y, end.y, 0.5);
}

TEST_F(BallPool, ADropOfTheBalanceUnlistsTheSurplusInOneStepAndTheySinkAway) {
  launchWithBalance("8000");
  ASSERT_EQ(factory->listedBalls().size(), 80u);
  app.store.setString(GameData::KEY_TOTAL_BALL, "2000");
  app.run(1.2f);
  EXPECT_EQ(factory->listedBalls().size(), 20u);
  EXPECT_EQ(ballsOnScreen(), 80u) << "unlisted balls finish their move first";
  app.run(12.0f);
  EXPECT_EQ(ballsOnScreen(), 20u);
}

TEST_F(BallPool, ARisingBalanceAddsAtMostOneBallPerStep) {
  launchWithBalance("0", "100000");
  app.store.setString(GameData::KEY_TOTAL_BALL, "1000000");
  // Rate 100000 gives four ball steps a second.
  app.run(1.0f);
  EXPECT_LE(factory->listedBalls().size(), 5u);
  EXPECT_GE(factory->listedBalls().size(), 3u);
}

TEST(BallPoolFaults, ChimneyWaterAndBatteryStopNewBallsButTheMachineFaultDoesNot) {
  for (const char* flag : {GameData::KEY_CH_ERROR, GameData::KEY_WATER_ERROR, GameData::KEY_BATTERY_ERROR,
                           GameData::KEY_MACH_ERROR}) {
    platform::TestApp game({320, 480});
    game.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    game.store.setBool(flag, true);
    BallLayer* layer = launchFactory(game);
    ASSERT_NE(layer, nullptr);
    // Raised only after launch, so the 10 balls have to come through ball steps, which is what the
    // faults hold back.
    game.store.setString(GameData::KEY_TOTAL_BALL, "1000");
    game.run(3.0f);
    const bool machine = std::string(flag) == GameData::KEY_MACH_ERROR;
    EXPECT_EQ(layer->listedBalls().empty(), !machine) << flag;
  }
}

TEST_F(BallPool, AZeroBalanceEmptiesThePool) {
  launchWithBalance("1000");
  app.store.setString(GameData::KEY_TOTAL_BALL, "0");
  app.run(1.2f);
  EXPECT_TRUE(factory->listedBalls().empty());
  app.run(12.0f);
  EXPECT_EQ(ballsOnScreen(), 0u);
}

}  // namespace
