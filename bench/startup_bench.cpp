// Start-up of the real desktop program: from starting the process to the
// first frame of the main scene, on a first start (a fresh save folder), at
// two screen sizes. The program runs headless, so the figure is start-up
// itself (loading, the store, building the scenes, the splash's frames and
// the main scene's first step) without drawing. The splash's half second
// passes in a few headless frames, so the splash is excluded; its picture,
// loaded before it shows, is not.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A second frame after the splash's half second.
constexpr const char* kSeconds = "0.55";

// When the program's second scene (the main scene after the splash) had its first frame, on the monotonic clock.
std::optional<double> mainSceneFirstFrame(const fs::path& statsFile) {
  static const std::regex line(R"(scene 2: first frame done .* \(monotonic clock ([0-9.]+) s\))");
  std::ifstream in(statsFile);
  for (std::string text; std::getline(in, text);) {
    std::smatch found;
    if (std::regex_search(text, found, line)) return std::stod(found[1]);
  }
  return std::nullopt;
}

// Runs the program once on a fresh save folder; the seconds from its start to the main scene's first frame.
std::optional<double> startOnce(const std::string& frame) {
  std::string pattern = (fs::temp_directory_path() / "glacimo-bench-start-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  const fs::path folder = pattern;
  const fs::path stats = folder / "frames.txt";
  std::vector<std::string> argv = {GLACIMO_PROGRAM, "--headless",   "--seconds",   kSeconds,
                                   "--frame",       frame,          "--data-dir", (folder / "save").string(),
                                   "--seed",        "1",            "--frame-stats", stats.string()};
  std::vector<char*> args;
  for (auto& argument : argv) args.push_back(argument.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const double started = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned) waitpid(pid, &status, 0);
  std::optional<double> firstFrame;
  if (spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0) firstFrame = mainSceneFirstFrame(stats);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!firstFrame) return std::nullopt;
  return *firstFrame - started;
}

void BM_StartToMainSceneFrame(benchmark::State& state) {
  const std::string frame = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  for (auto _ : state) {
    const std::optional<double> seconds = startOnce(frame);
    if (!seconds) {
      state.SkipWithError("the program did not run to the main scene");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}
BENCHMARK(BM_StartToMainSceneFrame)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
