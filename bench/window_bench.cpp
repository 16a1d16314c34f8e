// The real game in a window on a virtual X server (Xvfb), beside a minimal
// SDL2 program of this benchmark's own that presents one full-window texture
// sixty times a second with the same renderer: the CPU time each takes per
// second of wall time (read from /proc), for SDL's software renderer and its
// OpenGL one (Mesa's software OpenGL under Xvfb), in four scenes: a still
// production screen, a producing factory whose balance changes ten times a
// second, a shop scrolled by a drag, and a fault's animation. Each game run
// also gives the frames it presented a second, how far apart the frames it
// presented one after another were (p50, p99, worst, and how many a second:
// whether a scroll or an animation holds sixty) and its worst frame's work.
// The game draws its frames with its own canvas into the window, redrawing
// what changed ("canvas", beside the software reference), or with SDL's
// software or OpenGL renderer, redrawing whole frames. GLACIMO_BENCH_GAME
// names another build of the game to measure. Skipped without Xvfb.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrameWidth = 720;
constexpr int kFrameHeight = 1280;
// Seconds of each run measured, after the first ones of start-up.
constexpr double kSettleSeconds = 3;
constexpr double kMeasuredSeconds = 10;

// The CPU seconds a process has used so far (user and system), from /proc.
std::optional<double> cpuSecondsOf(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Fields 14 and 15 (utime, stime) follow the command name, which ends with the last ')'.
  const auto end = text.rfind(')');
  if (end == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  long ticks[2] = {0, 0};
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index >= 14) ticks[index - 14] = std::stol(field);
  }
  return static_cast<double>(ticks[0] + ticks[1]) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string freeDisplay() {
  for (int number = 170; number < 250; ++number) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && !fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
      return ":" + std::to_string(number);
    }
  }
  return {};
}

pid_t spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& variables) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (!variables.contains(name)) environment.push_back(text);
  }
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  std::vector<char*> argv;
  std::vector<std::string> owned = arguments;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  return spawned == 0 ? child : -1;
}

// A virtual X server for the whole program.
class VirtualDisplay {
 public:
  VirtualDisplay() : name_(freeDisplay()) {
    if (name_.empty()) return;
    server_ = spawn({"Xvfb", name_, "-screen", "0", "1280x1400x24", "-nolisten", "tcp"}, {});
    const std::string socket = "/tmp/.X11-unix/X" + name_.substr(1);
    for (int wait = 0; wait < 100 && server_ > 0 && !fs::exists(socket); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fs::exists(socket)) name_.clear();
  }
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  pid_t server_ = -1;
};

VirtualDisplay& display() {
  static VirtualDisplay shared;
  return shared;
}

// The CPU seconds per wall second of a process from kSettleSeconds to
// kSettleSeconds + kMeasuredSeconds after it started; negative when /proc could not tell.
double cpuPerSecond(pid_t process) {
  std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
  const auto cpuBefore = cpuSecondsOf(process);
  const auto wallBefore = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasuredSeconds));
  const auto cpuAfter = cpuSecondsOf(process);
  const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
  if (!cpuBefore || !cpuAfter) return -1;
  return (*cpuAfter - *cpuBefore) / wall;
}

// This program run as the minimal SDL2 program: one window of the frame's
// size, one texture as large, presented sixty times a second until killed.
[[noreturn]] void presentOneTextureForever(const std::string& renderer) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(1);
  SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kFrameWidth,
                                        kFrameHeight, SDL_WINDOW_SHOWN);
  SDL_Renderer* output = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!output) _exit(1);
  SDL_Texture* texture =
      SDL_CreateTexture(output, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kFrameWidth, kFrameHeight);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kFrameWidth * 4);
  auto next = Clock::now();
  while (true) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    SDL_RenderClear(output);
    SDL_RenderCopy(output, texture, nullptr, nullptr);
    SDL_RenderPresent(output);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
  }
}

double referenceCpuPerSecond(const std::string& renderer) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display().name().c_str(), 1);
    presentOneTextureForever(renderer);
  }
  if (child < 0) return -1;
  const double measured = cpuPerSecond(child);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return measured;
}

struct Scenario {
  std::map<std::string, std::string> save;
  std::string script;
};

const std::map<std::string, Scenario>& scenarios() {
  static const std::map<std::string, Scenario> all{
      {"still", {{{"tutorial_step", "15"}, {"total_ball", "0"}, {"total_birth", "0"}}, ""}},
      // 100 balls a second: ten a tick, so the balance label changes ten times a second.
      {"producing",
       {{{"tutorial_step", "15"}, {"total_ball", "100000"}, {"total_birth", "100"}, {"row_level_0", "100"}}, ""}},
      // The shop's tab, then its list dragged up and down without a pause.
      {"shop",
       {{{"tutorial_step", "15"}, {"total_ball", "0"}, {"total_birth", "0"}},
        [] {
          std::string lines = "1.0 tap 128 31\n";
          for (int drag = 0; drag < 20; ++drag) {
            const double at = 1.5 + drag;
            lines += std::to_string(at) + (drag % 2 ? " drag 160 350 160 120 1\n" : " drag 160 120 160 350 1\n");
          }
          return lines;
        }()}},
      {"fault", {{{"tutorial_step", "15"}, {"total_ball", "100000"}, {"total_birth", "0"}, {"water_error", "1"}}, ""}},
  };
  return all;
}

void writeSave(const fs::path& folder, const std::map<std::string, std::string>& entries) {
  platform::SqliteStore store(folder);
  for (const auto& [key, value] : entries) {
    const bool number = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos && value.size() < 9;
    if (number && key != "total_ball" && key != "total_birth") {
      store.setInteger(key, std::stoi(value));
    } else {
      store.setString(key, value);
    }
  }
}

// A number after label in the frame statistics (after from, when given), or nothing.
std::optional<double> statistic(const std::string& text, const std::string& label, const std::string& from = {}) {
  const auto start = from.empty() ? 0 : text.find(from);
  if (start == std::string::npos) return std::nullopt;
  const auto at = text.find(label, start);
  if (at == std::string::npos) return std::nullopt;
  return std::stod(text.substr(at + label.size()));
}

// The game measured: the build beside this benchmark unless GLACIMO_BENCH_GAME names another.
std::string gameProgram() {
  const char* other = std::getenv("GLACIMO_BENCH_GAME");
  return other && *other ? other : GLACIMO_PROGRAM;
}

// How far apart frames were presented one after another within one
// scene, as counters named prefix_p50_ms and so on; builds that do not count
// them give the interval of all frames instead, named frame_interval_*.
void countIntervals(benchmark::State& state, const std::string& stats) {
  std::string section = "presented interval: ";
  std::string prefix = "presented_interval";
  if (stats.find(section) == std::string::npos) {
    section = "frame interval: ";
    prefix = "frame_interval";
  }
  for (const char* percentile : {"p50", "p99", "worst"}) {
    const auto value = statistic(stats, std::string(percentile) + " ", section);
    if (value) state.counters[prefix + "_" + percentile + "_ms"] = *value;
  }
  if (const auto rate = statistic(stats, "frames presented one after another: ")) {
    state.counters["presented_in_a_row_per_s"] = *rate;
  }
}

void BM_WindowCpu(benchmark::State& state, const std::string& renderer, const std::string& scene) {
  platform::setLogSink([](const std::string&) {});
  if (display().name().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  const fs::path folder = fs::temp_directory_path() / ("glacimo-bench-window-" + std::to_string(getpid()));
  for (auto _ : state) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const Scenario& scenario = scenarios().at(scene);
    writeSave(folder / "save", scenario.save);
    std::vector<std::string> arguments{gameProgram(), "--zoom", "1", "--data-dir", (folder / "save").string(),
                                       "--assets", GLACIMO_ASSETS_DIR, "--seed", "1",
                                       "--seconds", std::to_string(kSettleSeconds + kMeasuredSeconds + 1),
                                       "--frame-stats", (folder / "frames.txt").string()};
    if (!scenario.script.empty()) {
      std::ofstream(folder / "script.txt") << scenario.script;
      arguments.insert(arguments.end(), {"--script", (folder / "script.txt").string()});
    }
    // The canvas's pixels reach the window as the software renderer's do, through the X server's shared memory.
    const bool canvas = renderer == "canvas";
    const double reference = referenceCpuPerSecond(canvas ? "software" : renderer);
    std::map<std::string, std::string> environment{{"DISPLAY", display().name()}};
    // An empty SDL_RENDER_DRIVER names no renderer, whatever this benchmark was started with.
    environment["SDL_RENDER_DRIVER"] = canvas ? "" : renderer;
    const pid_t game = spawn(arguments, environment);
    const double measured = game > 0 ? cpuPerSecond(game) : -1;
    int status = 1;
    if (game > 0) waitpid(game, &status, 0);
    std::ifstream statsFile(folder / "frames.txt");
    const std::string stats((std::istreambuf_iterator<char>(statsFile)), std::istreambuf_iterator<char>());
    const auto presented = statistic(stats, "frames presented: ");
    const auto worst = statistic(stats, "worst ", "frame work: ");
    if (reference <= 0 || measured < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !presented) {
      state.SkipWithError("the game or the reference program did not run");
      break;
    }
    state.counters["cpu_per_s"] = measured;
    state.counters["reference_cpu_per_s"] = reference;
    state.counters["percent_of_reference"] = 100 * measured / reference;
    state.counters["presented_per_s"] = *presented / (kSettleSeconds + kMeasuredSeconds + 1);
    if (worst) state.counters["worst_frame_work_ms"] = *worst;
    countIntervals(state, stats);
  }
  fs::remove_all(folder);
  platform::setLogSink(nullptr);
}

void registerAll() {
  for (const std::string renderer : {"canvas", "software", "opengl"}) {
    for (const auto& [scene, unused] : scenarios()) {
      benchmark::RegisterBenchmark(("BM_WindowCpu/" + renderer + "/" + scene).c_str(),
                                   [renderer, scene](benchmark::State& state) { BM_WindowCpu(state, renderer, scene); })
          ->Unit(benchmark::kSecond)
          ->Iterations(1);
    }
  }
}

const bool registered = (registerAll(), true);

}  // namespace
