// The pacing tool's speed: an hour of game time played by a strategy on the
// real headless game, from a factory well into its first week (every flavour
// bought, a full pool of balls, the shop open). A week of one strategy
// should take well under a minute, that is at least 10 080 game seconds a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <ostream>
#include <streambuf>
#include <string>

#include "pace/PaceRun.h"
#include "pace/Strategy.h"
#include "state/GameData.h"

namespace {

// Rows written nowhere: the benchmark times the play, not the disk.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

platform::ValueTable weekOldFactory() {
  platform::ValueTable save;
  save.set(GameData::KEY_TUTORIAL_STEP, 15);
  save.set(GameData::KEY_TOTAL_BALL, "5000000000000000");
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) save.set(GameData::rowLevelKey(flavour), 40);
  // 40 levels of every flavour at tool level 0: 40 x the sum of the first productions.
  platform::BigNumber birth;
  for (const platform::BigNumber& one : GameData::level_init_birth) birth += one * platform::BigNumber(40);
  save.set(GameData::KEY_TOTAL_BIRTH, birth.toString());
  return save;
}

void playAnHour(benchmark::State& state, const char* strategyText) {
  const Strategy strategy = *parseStrategy(strategyText).strategy;
  PaceSettings settings;
  settings.seconds = 3600;
  settings.save = weekOldFactory();
  NullBuffer nothing;
  std::ostream rows(&nothing);
  double wall = 0;
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    if (!runPace(strategy, settings, rows)) state.SkipWithError("the game did not start");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double played = static_cast<double>(settings.seconds * state.iterations());
  state.counters["game_s_per_s"] = played / wall;
  state.counters["week_s"] = 7 * 86400 * wall / played;
  // On a busy machine the process's own time says more than the wall clock.
  state.counters["week_cpu_s"] = 7 * 86400 * cpu / played;
}

void BM_PaceHourOfGreedyPlay(benchmark::State& state) { playAnHour(state, "greedy"); }
BENCHMARK(BM_PaceHourOfGreedyPlay)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PaceHourOfTapping(benchmark::State& state) { playAnHour(state, "tapper"); }
BENCHMARK(BM_PaceHourOfTapping)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
