// The shop's speed: a frame of the shop screen drawn while the player
// scrolls its grid, with SDL's software renderer at 720 x 1280.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/GameApp.h"
#include "bench/CanvasCounters.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/services/Log.h"
#include "platform/widgets/ScrollView.h"
#include "shop/ShopLayer.h"

namespace {

void BM_RenderScrollingShopFrame(benchmark::State& state) {
  platform::setLogSink([](const std::string&) {});
  platform::DesktopOptions options;
  options.headless = true;
  options.seconds = 1;
  options.seed = 1;
  options.assets = GLACIMO_ASSETS_DIR;
  const auto folder = std::filesystem::temp_directory_path() / "glacimo-bench-shop";
  std::filesystem::remove_all(folder);
  options.dataDir = folder;
  platform::DesktopRunner runner(options, {}, "https://glacimo.example");
  if (!runner.launch(std::make_unique<GameApp>())) {
    state.SkipWithError("the game did not launch");
    return;
  }
  // Wait the splash out, then switch to the shop as the tab bar does.
  for (int frame = 0; frame < 60; ++frame) runner.advance(1.0 / 60);
  platform::Scene* scene = runner.stage().runningScene();
  auto* shop = dynamic_cast<ShopLayer*>(scene->findByName("shopLayer"));
  platform::Node* game = scene->findByName("gameLayer");
  if (!shop || !game) {
    state.SkipWithError("no shop in the main scene");
    return;
  }
  game->setVisible(false);
  shop->updateToolDisplay();
  shop->setVisible(true);
  platform::SoftwareCanvas canvas(720, 1280, static_cast<int>(state.range(0)));
  canvas.draw(runner.stage());  // uploads every picture once, as the first frame on screen does

  // Down the whole content and back, 6 points a frame: the grid moves under the finger.
  float step = 6;
  const double cpuStart = processCpuMilliseconds();
  for (auto _ : state) {
    platform::ScrollView* scroll = shop->scrollView();
    const float before = scroll->scrolledDistance();
    scroll->scrollBy(step);
    if (scroll->scrolledDistance() == before) step = -step;
    runner.advance(1.0 / 60);
    canvas.draw(runner.stage());
    benchmark::DoNotOptimize(canvas.pixelAt(360, 640));
  }
  reportCanvasWork(state, canvas, cpuStart);
  platform::setLogSink(nullptr);
}
BENCHMARK(BM_RenderScrollingShopFrame)->Apply(drawnByOneFourAndEightThreads);

}  // namespace
