// The desktop program's speed: drawing one frame of the production screen
// with SDL's software renderer, and a long headless run of idle play; and
// the program's peak memory through ten minutes of play.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bench/CanvasCounters.h"
#include "platform/core/Stage.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"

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
  platform::SoftwareCanvas canvas(720, 1280, static_cast<int>(state.range(0)));
  canvas.draw(runner.stage());  // uploads every picture once, as the first frame on screen does
  const double cpuStart = processCpuMilliseconds();
  for (auto _ : state) {
    canvas.draw(runner.stage());
    benchmark::DoNotOptimize(canvas.pixelAt(360, 640));
  }
  reportCanvasWork(state, canvas, cpuStart);
  platform::setLogSink(nullptr);
}
BENCHMARK(BM_RenderProductionFrame)->Apply(drawnByOneFourAndEightThreads);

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

// A headless game second, on a new save and on a big factory (every flavour
// at level 2000, its pool full of balls), over an hour of play; week_s is
// what a simulated week of it takes at that pace.
void BM_HeadlessGameSecond(benchmark::State& state) {
  platform::setLogSink([](const std::string&) {});
  constexpr double kPlaySeconds = 3600;
  const bool big = state.range(0) == 2000;
  double wallSeconds = 0;
  for (auto _ : state) {
    platform::DesktopOptions options = headlessOptions("glacimo-bench-game-second", kPlaySeconds);
    if (big) {
      platform::SqliteStore save(*options.dataDir);
      save.setInteger("tutorial_step", 15);
      save.setString("total_ball", "1" + std::string(30, '0'));
      save.setString("first_record", "2026-12-01 10:00");
      for (int row = 0; row < 14; ++row) save.setInteger("row_level_" + std::to_string(row), 2000);
    }
    platform::DesktopRunner runner(options, {}, "https://glacimo.example");
    if (!runner.launch(std::make_unique<GameApp>())) {
      state.SkipWithError("the game did not launch");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(runner.run());
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perGameSecond = wallSeconds / (kPlaySeconds * static_cast<double>(state.iterations()));
  state.counters["median_us"] = perGameSecond * 1e6;
  state.counters["week_s"] = perGameSecond * 7 * 24 * 3600;
  platform::setLogSink(nullptr);
}
BENCHMARK(BM_HeadlessGameSecond)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak resident memory of the glacimo program through ten minutes of
// idle play, headless, with the last frame drawn for a screenshot (so the
// pictures of the screen on show are decoded and drawn as in a window).
void BM_PeakMemoryOf600sPlay(benchmark::State& state) {
  const std::string frame = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  const auto folder = std::filesystem::temp_directory_path() / ("glacimo-bench-memory-" + frame);
  double peakMegabytes = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "save").string();
    const std::string shot = (folder / "last.png").string();
    std::vector<std::string> arguments{GLACIMO_PROGRAM, "--headless", "--seconds", "600", "--frame", frame,
                                       "--seed", "1", "--data-dir", data, "--screenshot", shot,
                                       "--assets", GLACIMO_ASSETS_DIR};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, GLACIMO_PROGRAM, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not run to the end");
      break;
    }
    peakMegabytes = std::max(peakMegabytes, usage.ru_maxrss / 1024.0);
  }
  std::filesystem::remove_all(folder);
  state.counters["peak_mb"] = peakMegabytes;
}
BENCHMARK(BM_PeakMemoryOf600sPlay)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Args({1440, 3040})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
