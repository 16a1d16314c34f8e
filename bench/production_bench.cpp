// One frame of the whole main scene: every screen built (the factory with a
// full pool of 100 wandering balls and the flavour levels, the shop with its
// share dialog, the statistics, the gift calendar and the tab bar), the
// production tick, the ball step, the statistics and the share dialog's
// per-frame refresh, in the headless backend; and frames that each carry a
// tick saved to a real save file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/services/Services.h"
#include "platform/store/SqliteStore.h"
#include "platform/testing/TestApp.h"
#include "production/BallLayer.h"
#include "state/GameData.h"

namespace {

// A game in progress with a full pool: 25 000 balls and 12 345.6 balls a second.
void startFullFactory(platform::TestApp& app, platform::KeyValueStore& store, benchmark::State& state) {
  store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  store.setString(GameData::KEY_TOTAL_BALL, "2500000");
  store.setString(GameData::KEY_TOTAL_BIRTH, "123456");
  app.launch(std::make_unique<GameApp>());
  app.run(2.0f);
  for (const char* screen : {"gameLayer", "ballLayer", "levelLayer", "shopLayer", "shareDialog", "infoLayer",
                             "giftLayer", "tabBar"}) {
    if (!app.find(screen)) state.SkipWithError((std::string("no ") + screen + " in the main scene").c_str());
  }
  if (app.find<BallLayer>("ballLayer")->listedBalls().size() != 100) state.SkipWithError("pool not full");
}

void BM_MainSceneFrame(benchmark::State& state) {
  platform::TestApp app({720, 1280});
  startFullFactory(app, app.store, state);
  for (auto _ : state) {
    // Six frames hold one production tick (0.1 s at 60 frames a second).
    app.step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MainSceneFrame);

// Frames of 0.11 s, so that every one runs a production tick, whose balance
// and statistic are written to store.db in a fresh temp folder as one change.
void BM_FrameWithATickSavedToFile(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "glacimo-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temp folder");
    return;
  }
  {
    platform::TestApp app({720, 1280});
    platform::SqliteStore store(folder);
    platform::ServiceSet onFile = platform::services().installed();
    onFile.store = &store;
    const platform::InstalledServices savedToFile(onFile);
    startFullFactory(app, store, state);
    for (auto _ : state) app.step(0.11f);
    state.SetItemsProcessed(state.iterations());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameWithATickSavedToFile);

}  // namespace
