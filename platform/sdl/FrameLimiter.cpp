#include "platform/sdl/FrameLimiter.h"

#include <thread>

namespace platform {

double FrameLimiter::waitForNextFrame(double interval) {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  deadline_ += step;
  const auto now = Clock::now();
  // A frame that ran late moves the schedule rather than rushing to catch up.
  if (deadline_ < now) deadline_ = now;
  std::this_thread::sleep_until(deadline_);
  const auto frameStart = Clock::now();
  const double elapsed = std::chrono::duration<double>(frameStart - lastFrame_).count();
  lastFrame_ = frameStart;
  return elapsed;
}

void FrameLimiter::restart() {
  lastFrame_ = Clock::now();
  deadline_ = lastFrame_;
}

}  // namespace platform
