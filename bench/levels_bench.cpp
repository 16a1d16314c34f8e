// The price of a flavour's next level is grown level by level, so it costs
// more the more levels were bought. Measured for the dearest flavour (13): the
// price alone worked out from the first level (at 100, 1 000 and 10 000
// levels) and grown from the level before (up to 10 000), and a whole tap on
// the row's button in the headless backend (price, then the dialog filled and
// shown) at up to HIGHEST_FLAVOUR_LEVEL, the highest level a save holds: again
// at the same level, and after each purchase of one level, when the row grows
// the price it showed last.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "levels/LevelLayer.h"
#include "levels/LevelPriceLadder.h"
#include "levels/LevelRowLayer.h"
#include "platform/core/Scene.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/Widget.h"
#include "state/GameData.h"
#include "state/LevelEconomy.h"
#include "state/StoredLevel.h"
#include "ui/LevelUpDialog.h"

namespace {

constexpr int kRow = 13;

void BM_LevelPrice(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(level_economy::levelPrice(GameData::level_init_cost[kRow], level));
  }
}
BENCHMARK(BM_LevelPrice)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The next level's price after each purchase: 1 000 levels up to the one given.
void BM_LevelPriceAfterPurchase(benchmark::State& state) {
  int level = static_cast<int>(state.range(0)) - static_cast<int>(state.max_iterations);
  LevelPriceLadder ladder(GameData::level_init_cost[kRow]);
  benchmark::DoNotOptimize(ladder.priceAt(level));
  for (auto _ : state) benchmark::DoNotOptimize(ladder.priceAt(++level));
}
BENCHMARK(BM_LevelPriceAfterPurchase)->Arg(2000)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The drawer on a 320 x 480 screen with flavour 13 open at `level`; the
// first tap (price climbed from the first level) is already behind it.
class TapFixture {
 public:
  explicit TapFixture(int level) : app_({320, 480}) {
    app_.stage().setContentScaleFactor(1);
    app_.stage().resources().setSearchPaths({"sd"});
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      app_.stage().spriteFrames().addSpriteFramesWithFile(sheet);
    }
    app_.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    app_.store.setInteger(GameData::rowLevelKey(kRow - 1), 1);
    setLevel(level);
    auto scene = platform::Scene::create();
    drawer_ = scene->addChild(LevelLayer::create());
    app_.stage().runWithScene(std::move(scene));
    if (drawer_) tap();
  }

  bool built() const { return drawer_ != nullptr; }
  void setLevel(int level) { app_.store.setInteger(GameData::rowLevelKey(kRow), level); }
  // One tap on the row's level-up button; the length of the price shown.
  std::size_t tap() {
    drawer_->row(kRow)->levelUp(nullptr, platform::TouchEventType::Ended);
    return drawer_->levelUpDialog()->costText().size();
  }

 private:
  platform::TestApp app_;
  LevelLayer* drawer_ = nullptr;
};

void BM_RowButtonTap(benchmark::State& state) {
  TapFixture fixture(static_cast<int>(state.range(0)));
  if (!fixture.built()) {
    state.SkipWithError("drawer not built");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(fixture.tap());
}
BENCHMARK(BM_RowButtonTap)->Arg(100)->Arg(1000)->Arg(HIGHEST_FLAVOUR_LEVEL)->Unit(benchmark::kMicrosecond);

// A level bought before every tap: 500 taps up to the level given.
void BM_RowButtonTapAfterPurchase(benchmark::State& state) {
  int level = static_cast<int>(state.range(0)) - static_cast<int>(state.max_iterations);
  TapFixture fixture(level);
  if (!fixture.built()) {
    state.SkipWithError("drawer not built");
    return;
  }
  for (auto _ : state) {
    fixture.setLevel(++level);
    benchmark::DoNotOptimize(fixture.tap());
  }
}
BENCHMARK(BM_RowButtonTapAfterPurchase)->Arg(1000)->Arg(HIGHEST_FLAVOUR_LEVEL)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
