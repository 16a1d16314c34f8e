#pragma once

#include <chrono>

namespace platform {

// Keeps the window's frame loop at the stage's frame rate by sleeping out
// the rest of each frame, so a fast machine never spins a core.
class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts timing frames from now.
  FrameLimiter() : lastFrame_(Clock::now()), deadline_(lastFrame_) {}

  // Sleeps until a frame of interval seconds has passed since the previous one; returns the seconds since then.
  double waitForNextFrame(double interval);
  // Forgets time spent away (in the background), so the next frame is not a huge one.
  void restart();

 private:
  Clock::time_point lastFrame_;
  Clock::time_point deadline_;
};

}  // namespace platform
