#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Actions.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/Texture.h"
#include "platform/testing/TestApp.h"

namespace {

// A node with a per-frame update, as the production screen has.
class Ticker : public platform::Node {
 public:
  void update(float dt) override { elapsed += dt; }
  float elapsed = 0;
};

// One frame of a full ball pool: 150 sprites each wandering back and forth
// with a move sequence, plus one per-frame update. With the argument 1 the
// frame is looked at, as a window does before it lists the frame's draws, so
// every sprite is moved; with 0 nobody looks (headless), so only the moves
// that end in the frame are stepped.
void BM_FrameOf150MovingSprites(benchmark::State& state) {
  const bool shown = state.range(0) == 1;
  platform::TestApp app({720, 1280});
  app.stage().view()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::NoBorder);
  auto scene = platform::Scene::create();
  const auto texture = std::make_shared<platform::Texture>("ball", 32, 32);
  for (int i = 0; i < 150; ++i) {
    auto ball = platform::Sprite::createWithTexture(texture);
    ball->setPosition(static_cast<float>(60 + i), static_cast<float>(100 + i % 50));
    // Different durations so that the moves end on different frames.
    const float duration = 1.0f + static_cast<float>(i % 7) * 0.3f;
    ball->runAction(platform::repeatForever(
        platform::sequence(platform::moveBy(duration, {40, -20}), platform::moveBy(duration, {-40, 20}))));
    scene->addChild(std::move(ball));
  }
  auto* ticker = scene->addChild(std::make_unique<Ticker>());
  ticker->scheduleUpdate();
  app.stage().runWithScene(std::move(scene));

  for (auto _ : state) {
    app.stage().stepFrame(1.0f / 60);
    if (shown) app.stage().actions().bringAllUpToDate();
  }
  benchmark::DoNotOptimize(ticker->elapsed);
}
BENCHMARK(BM_FrameOf150MovingSprites)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
