#include "tests/production/FactoryFixture.h"

#include <vector>

namespace {

// The production screen reaches the main scene only through the callables it
// was handed: the fault indicator and the tab enabling arrive there.
TEST_F(FactoryFixture, FaultsAndTheTutorialReachTheMainSceneThroughItsCallables) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 10);
  launch();
  auto* game = app.find<GameLayer>("gameLayer");
  ASSERT_NE(game, nullptr);
  std::vector<bool> indicator;
  int tabUpdates = 0;
  game->setWorld({[&indicator](bool shown) { indicator.push_back(shown); }, [&tabUpdates] { ++tabUpdates; }});

  app.tap(app.find("tutConfirmButton")->position());
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 11);
  EXPECT_EQ(tabUpdates, 1) << "the sixth page's confirm opens the info tab";

  factory->saveError("ch_error", "fix_chim", "broken_mach_2.wav", true);
  app.step();
  app.tap(app.find("chimneyRepairButton")->position());
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
}

}  // namespace
