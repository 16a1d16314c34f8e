/*
 * Times the work between beginFrame and endFrame, collects durations in three histograms and
 * formats them as a text report. A frame calls beginFrame, then countPresented if it was
 * presented, then endFrame, which relates the frame to the one before through the remembered
 * start, scene and presented flag. skipInterval cuts that link, so the next frame adds its work
 * time but no interval. text only reads the totals, so it can be called in the middle of a run,
 * and write puts the same report in a file.
 */
#include "platform/sdl/FrameStats.h"

#include <sys/resource.h>

#include <cstdio>
#include <utility>
#include <fstream>

#include "platform/services/Log.h"

namespace platform {

namespace {

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

// The CPU time of the whole process so far: user and system, in seconds.
std::pair<double, double> processCpuSeconds() {
  rusage usage{};
  // RUSAGE_SELF adds up all threads of the process, so CPU seconds can grow faster than wall
  // seconds.
  getrusage(RUSAGE_SELF, &usage);
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

std::string histogramText(const char* title, const FrameTimeHistogram& histogram) {
  char line[160];
  std::snprintf(line, sizeof line, "%s: %llu frames, p50 %.1f ms, p99 %.1f ms, worst %.1f ms\n", title,
                static_cast<unsigned long long>(histogram.count()), histogram.percentile(0.5) * 1000,
                histogram.percentile(0.99) * 1000, histogram.worst() * 1000);
  return line + histogram.coarseText();
}

}  // namespace

FrameStats::FrameStats() : start_(Clock::now()), frameBegin_(start_) {
  const auto [user, system] = processCpuSeconds();
  cpuAtStart_ = user + system;
}

void FrameStats::beginFrame() {
  frameBegin_ = Clock::now();
  presentedThisFrame_ = false;
}

void FrameStats::endFrame(const void* scene) {
  // The switch to another scene (the splash's end) is a frame of its own, not one of a scroll or an animation.
  const bool sameScene = scene == lastScene_;
  // A null scene is neither noted nor remembered, and a scene returned to after another gets a new
  // entry.
  if (scene && scene != lastScene_) {
    sceneFirstFrames_.push_back(Clock::now());
    lastScene_ = scene;
  }
  std::optional<double> interval;
  // Measured from start to start, so it includes the previous frame's work and any wait after it;
  // the first frame has none.
  if (lastBegin_) interval = std::chrono::duration<double>(frameBegin_ - *lastBegin_).count();
  record(std::chrono::duration<double>(Clock::now() - frameBegin_).count(), interval);
  // Both frames must have been presented: starts at 0, 16 and 32 ms, all presented in one scene,
  // add 16 ms twice, but if the middle frame was not presented, nothing is added.
  if (interval && sameScene && presentedThisFrame_ && presentedLastFrame_) presentedIntervals_.add(*interval);
  presentedLastFrame_ = presentedThisFrame_;
  presentedThisFrame_ = false;
  lastBegin_ = frameBegin_;
}

void FrameStats::skipInterval() {
  lastBegin_.reset();
  presentedThisFrame_ = false;
  presentedLastFrame_ = false;
}

void FrameStats::record(double workSeconds, std::optional<double> intervalSeconds) {
  work_.add(workSeconds);
  if (intervalSeconds) intervals_.add(*intervalSeconds);
}

std::string FrameStats::text() const {
  const auto [user, system] = processCpuSeconds();
  // Leaves out CPU time spent before construction; 3 s of it over 2 s of wall time prints as 150
  // %.
  const double sinceStart = user + system - cpuAtStart_;
  const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
  char line[240];
  std::snprintf(line, sizeof line,
                "cpu: %.2f s (user %.2f s, system %.2f s); %.2f s of it in the %.2f s of wall time since the game "
                "started: %.1f %% of one core\n",
                user + system, user, system, sinceStart, wall, wall > 0 ? 100 * sinceStart / wall : 0.0);
  char presented[80];
  std::snprintf(presented, sizeof presented, "frames presented: %ld\n", presented_);
  // The rate is the inverse of the mean interval: 120 intervals totalling 2 s give 60.0, and none
  // give 0.0.
  const double presentedTime = presentedIntervals_.total();
  char rate[80];
  std::snprintf(rate, sizeof rate, "frames presented one after another: %.1f a second\n",
                presentedTime > 0 ? static_cast<double>(presentedIntervals_.count()) / presentedTime : 0.0);
  return line + scenesText() + presented + histogramText("frame work", work_) +
         histogramText("frame interval", intervals_) + histogramText("presented interval", presentedIntervals_) + rate;
}

std::string FrameStats::scenesText() const {
  std::string text;
  for (std::size_t scene = 0; scene < sceneFirstFrames_.size(); ++scene) {
    const Clock::time_point done = sceneFirstFrames_[scene];
    char line[160];
    std::snprintf(line, sizeof line, "scene %zu: first frame done %.3f s after the game started (monotonic clock %.6f s)\n",
                  scene + 1, std::chrono::duration<double>(done - start_).count(),
                  std::chrono::duration<double>(done.time_since_epoch()).count());
    text += line;
  }
  return text;
}

bool FrameStats::write(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary);
  out << text();
  if (!out) {
    log("cannot write the frame statistics %s", file.string().c_str());
    return false;
  }
  return true;
}

}  // namespace platform
