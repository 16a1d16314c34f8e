// The price of a flavour's next level is grown level by level, so it costs
// more the more levels were bought. Measured for the dearest flavour (13) at
// 100, 1 000 and 10 000 levels: the price alone, and a whole tap on the row's
// button in the headless backend (price, then the dialog filled and shown).
#include <benchmark/benchmark.h>

#include <memory>

#include "levels/LevelEconomy.h"
#include "levels/LevelLayer.h"
#include "levels/LevelRowLayer.h"
#include "levels/LevelUpDialog.h"
#include "platform/core/Scene.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/Widget.h"
#include "state/GameData.h"

namespace {

constexpr int kRow = 13;

void BM_LevelPrice(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(level_economy::levelPrice(GameData::level_init_cost[kRow], level));
  }
}
BENCHMARK(BM_LevelPrice)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RowButtonTap(benchmark::State& state) {
  platform::TestApp app({320, 480});
  app.stage().setContentScaleFactor(1);
  app.stage().resources().setSearchPaths({"sd"});
  for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
    app.stage().spriteFrames().addSpriteFramesWithFile(sheet);
  }
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  app.store.setInteger(GameData::rowLevelKey(kRow - 1), 1);
  app.store.setInteger(GameData::rowLevelKey(kRow), static_cast<int>(state.range(0)));
  auto scene = platform::Scene::create();
  LevelLayer* drawer = scene->addChild(LevelLayer::create());
  app.stage().runWithScene(std::move(scene));
  if (!drawer) {
    state.SkipWithError("drawer not built");
    return;
  }
  for (auto _ : state) {
    drawer->row(kRow)->levelUp(nullptr, platform::TouchEventType::Ended);
    benchmark::DoNotOptimize(drawer->levelUpDialog()->costText().size());
  }
}
BENCHMARK(BM_RowButtonTap)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
