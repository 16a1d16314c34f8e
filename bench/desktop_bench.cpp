// The desktop program's speed: drawing one frame of the production screen
// with SDL's software renderer, and a long headless run of idle play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/GameApp.h"
#include "platform/core/Stage.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/services/Log.h"

namespace {

// A fresh saved game under the temp folder for each runner.
platform::DesktopOptions headlessOptions(const char* folderName, double seconds) {
  platform::DesktopOptions options;
  options.headless = true;
  options.seconds = seconds;
  options.seed = 1;
  options.assets = GLACIMO_ASSETS_DIR;
  const auto folder = std::filesystem::temp_directory_path() / folderName;
  std::filesystem::remove_all(folder);
  options.dataDir = folder;
  return options;
}

void BM_RenderProductionFrame(benchmark::State& state) {
  platform::setLogSink([](const std::string&) {});
  platform::DesktopRunner runner(headlessOptions("glacimo-bench-render", 1), {}, "https://glacimo.example");
  if (!runner.launch(std::make_unique<GameApp>())) {
    state.SkipWithError("the game did not launch");
    return;
  }
  // Wait the splash out: the main scene with the production screen follows after half a second.
  for (int frame = 0; frame < 60; ++frame) runner.advance(1.0 / 60);
  platform::SoftwareCanvas canvas(720, 1280);
  canvas.draw(runner.stage());  // uploads every picture once, as the first frame on screen does
  for (auto _ : state) {
    canvas.draw(runner.stage());
    benchmark::DoNotOptimize(canvas.pixelAt(360, 640));
  }
  platform::setLogSink(nullptr);
}
BENCHMARK(BM_RenderProductionFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessIdlePlay600s(benchmark::State& state) {
  platform::setLogSink([](const std::string&) {});
  constexpr double kPlaySeconds = 600;
  double wallSeconds = 0;
  for (auto _ : state) {
    platform::DesktopRunner runner(headlessOptions("glacimo-bench-idle", kPlaySeconds), {}, "https://glacimo.example");
    if (!runner.launch(std::make_unique<GameApp>())) {
      state.SkipWithError("the game did not launch");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(runner.run());
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["faster_than_real_time"] = kPlaySeconds * static_cast<double>(state.iterations()) / wallSeconds;
  platform::setLogSink(nullptr);
}
BENCHMARK(BM_HeadlessIdlePlay600s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
