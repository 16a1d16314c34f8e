// One frame of the whole main scene: the factory with a full pool of 100
// wandering balls, the production tick and the ball step, in the headless
// backend.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameApp.h"
#include "platform/testing/TestApp.h"
#include "production/BallLayer.h"
#include "state/GameData.h"

namespace {

void BM_MainSceneFrame(benchmark::State& state) {
  platform::TestApp app({720, 1280});
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setString(GameData::KEY_TOTAL_BALL, "2500000");
  app.store.setString(GameData::KEY_TOTAL_BIRTH, "123456");
  app.launch(std::make_unique<GameApp>());
  app.run(2.0f);
  if (app.find<BallLayer>("ballLayer")->listedBalls().size() != 100) state.SkipWithError("pool not full");
  for (auto _ : state) {
    // Six frames hold one production tick (0.1 s at 60 frames a second).
    app.step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MainSceneFrame);

}  // namespace
