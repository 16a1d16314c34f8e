#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/FrameTimeHistogram.h"

namespace platform {

// What --frame-stats writes at exit: how long each frame's work took (the
// stage's step with its due script steps and replies, drawing and presenting:
// what the game costs), how far apart frames started, how far apart frames
// presented one after another in one scene were (what the player sees of a
// scroll or an animation: a frame that shows nothing new is not presented), when the first frame of each scene was done (how long the game takes to
// start), and the CPU time of the game's process.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the run's wall clock and notes the CPU time spent before it.
  FrameStats();

  // Marks the start of a frame's work, after any wait for its turn.
  void beginFrame();
  // Marks the end of the work begun by the last beginFrame; scene is the
  // identity of the scene the frame showed, whose first frame is noted.
  void endFrame(const void* scene = nullptr);
  // Counts a frame that was drawn and presented (a window presents only the frames that show something new).
  void countPresented() {
    ++presented_;
    presentedThisFrame_ = true;
  }
  // Forgets the last frame's start, so time away (stopped or in the background) is no frame interval.
  void skipInterval();
  // Counts one frame: its work in seconds and, unless it follows a pause, the seconds since the frame before.
  void record(double workSeconds, std::optional<double> intervalSeconds);

  const FrameTimeHistogram& work() const { return work_; }
  const FrameTimeHistogram& intervals() const { return intervals_; }
  const FrameTimeHistogram& presentedIntervals() const { return presentedIntervals_; }

  // The report: the CPU time, each scene's first frame (seconds after the game
  // started, and on the system's monotonic clock, for a program that started
  // the game to compare with its own), then frame counts, p50, p99 and worst
  // of both histograms and their coarse steps.
  std::string text() const;
  // Writes text() to file; false (and a log line) when it cannot be written.
  bool write(const std::filesystem::path& file) const;

 private:
  std::string scenesText() const;

  Clock::time_point start_;
  double cpuAtStart_ = 0;
  std::optional<Clock::time_point> lastBegin_;
  Clock::time_point frameBegin_;
  const void* lastScene_ = nullptr;
  std::vector<Clock::time_point> sceneFirstFrames_;
  FrameTimeHistogram work_;
  FrameTimeHistogram intervals_;
  FrameTimeHistogram presentedIntervals_;
  long presented_ = 0;
  bool presentedThisFrame_ = false;
  // The frame before presented, in the scene the current one shows.
  bool presentedLastFrame_ = false;
};

}  // namespace platform
