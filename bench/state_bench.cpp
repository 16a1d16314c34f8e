// Costs of the game state's hot paths: the production engine reads the
// balance every frame and writes it every production tick (ten times a
// second), so a cached read and a durable write must both stay cheap.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bignum/BigNumber.h"
#include "platform/store/SaveBackups.h"
#include "platform/store/SaveCheck.h"
#include "platform/store/SqliteStore.h"
#include "state/GameData.h"

namespace {

// A save folder in the system temp folder for one benchmark run.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glacimo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A store filled like a game in progress: the counters and every per-flavour key.
void fillLikeAGame(platform::SqliteStore& store) {
  for (const char* key : {"total_ball", "total_birth", "max_ball", "auto_ball", "click_ball", "dismiss_ball"}) {
    store.setString(key, "123456789012345678");
  }
  for (int i = 0; i < 15; ++i) {
    store.setInteger("row_level_" + std::to_string(i), i);
    store.setInteger("tool_level_" + std::to_string(i), i % 4);
  }
  store.setInteger("tutorial_step", 15);
}

void BM_CachedGetString(benchmark::State& state) {
  BenchFolder folder;
  platform::SqliteStore store(folder.path());
  fillLikeAGame(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.getString("total_ball", "0"));
}
BENCHMARK(BM_CachedGetString);

void BM_CachedGetInteger(benchmark::State& state) {
  BenchFolder folder;
  platform::SqliteStore store(folder.path());
  fillLikeAGame(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.getInteger("tool_level_14"));
}
BENCHMARK(BM_CachedGetInteger);

// Times each iteration's work on its own: the median and the 99th percentile
// tell the usual cost from the tail, the worst one whether a set ever holds up
// a frame.
class Percentiles {
 public:
  Percentiles() { micros_.reserve(1 << 20); }
  template <class Work>
  void time(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    micros_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  void report(benchmark::State& state) {
    std::sort(micros_.begin(), micros_.end());
    state.counters["median_us"] = micros_[micros_.size() / 2];
    state.counters["p99_us"] = micros_[micros_.size() * 99 / 100];
    state.counters["worst_us"] = micros_.back();
    state.counters["over_2ms"] = static_cast<double>(
        micros_.end() - std::upper_bound(micros_.begin(), micros_.end(), 2000.0));
  }

 private:
  std::vector<double> micros_;
};

// Sets as the game makes them: one, then other work (here 1 ms of it instead
// of the tenth of a second between two production ticks, so a run sees
// several checkpoints), while the store's own thread copies the log back into
// the file once it has grown; sets back to back would never give it the
// moment to catch up. 10 000 sets see about ten checkpoints and the sets made
// meanwhile. The pause keeps this thread busy, as a frame loop does: a thread
// woken from sleep finds its caches cold and its core slowed down.
constexpr int kPacedSets = 10000;
constexpr auto kPause = std::chrono::milliseconds(1);

void keepBusyFor(std::chrono::steady_clock::duration pause) {
  const auto end = std::chrono::steady_clock::now() + pause;
  while (std::chrono::steady_clock::now() < end) {
  }
}

template <class Set>
void timeSetsAtGamePace(benchmark::State& state, Set&& set) {
  BenchFolder folder;
  platform::SqliteStore store(folder.path());
  fillLikeAGame(store);
  Percentiles percentiles;
  platform::BigNumber balance(std::string_view("123456789012345678"));
  std::string text = balance.toString();
  for (auto _ : state) {
    percentiles.time([&] { set(store, text); });
    state.PauseTiming();
    balance += 1234;
    text = balance.toString();
    keepBusyFor(kPause);
    state.ResumeTiming();
  }
  percentiles.report(state);
}

// One balance write on its own.
void BM_DurableSetString(benchmark::State& state) {
  timeSetsAtGamePace(state, [](platform::SqliteStore& store, const std::string& text) {
    store.setString("total_ball", text);
  });
}
BENCHMARK(BM_DurableSetString)->Iterations(kPacedSets)->Repetitions(1);

// What a production tick saves: its statistic, the balance and the highest
// balance, as one transaction.
void BM_DurableTickChange(benchmark::State& state) {
  timeSetsAtGamePace(state, [](platform::SqliteStore& store, const std::string& text) {
    store.beginTransaction();
    store.setString("auto_ball", text);
    store.setString("total_ball", text);
    store.setString("max_ball", text);
    store.commitTransaction();
  });
}
BENCHMARK(BM_DurableTickChange)->Iterations(kPacedSets)->Repetitions(1);

const std::string THIRTY_DIGITS = "123456789012345678901234567890";

void BM_BigNumberFromText30(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::BigNumber(std::string_view(THIRTY_DIGITS)));
}
BENCHMARK(BM_BigNumberFromText30);

void BM_BigNumberToText30(benchmark::State& state) {
  const platform::BigNumber number(THIRTY_DIGITS);
  for (auto _ : state) benchmark::DoNotOptimize(number.toString());
}
BENCHMARK(BM_BigNumberToText30);

// One rolling backup of a game in progress while its store is open, with the
// rotation that follows: the work the backup thread does every ten minutes of play.
void BM_BackupOfAGameSave(benchmark::State& state) {
  BenchFolder folder;
  platform::SqliteStore store(folder.path());
  fillLikeAGame(store);
  const platform::SaveBackups backups(folder.path());
  std::time_t when = 1767225600;
  for (auto _ : state) {
    benchmark::DoNotOptimize(backups.make(when));
    when += 600;
  }
}
BENCHMARK(BM_BackupOfAGameSave)->Unit(benchmark::kMicrosecond);

// The check of one backup before it replaces a damaged save: the full
// integrity check and every game key read as its kind.
void BM_CheckOfABackup(benchmark::State& state) {
  BenchFolder folder;
  platform::SqliteStore store(folder.path());
  fillLikeAGame(store);
  const std::filesystem::path backup = platform::SaveBackups(folder.path()).make(1767225600);
  const platform::SaveSchema schema = GameData::savedEntries();
  for (auto _ : state) benchmark::DoNotOptimize(platform::checkSave(backup, schema));
}
BENCHMARK(BM_CheckOfABackup)->Unit(benchmark::kMicrosecond);

}  // namespace
