#include "platform/sdl/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

void FrameTimeHistogram::add(double seconds) {
  seconds = std::max(seconds, 0.0);
  const double step = std::floor(seconds / kStep);
  ++steps_[static_cast<std::size_t>(std::min(step, static_cast<double>(kSteps - 1)))];
  ++count_;
  total_ += seconds;
  worst_ = std::max(worst_, seconds);
}

double FrameTimeHistogram::percentile(double q) const {
  if (count_ == 0) return 0;
  // The frame at rank ceil(q x count), counted from 1.
  const auto rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * count_)));
  std::uint64_t seen = 0;
  for (int step = 0; step < kSteps; ++step) {
    seen += steps_[static_cast<std::size_t>(step)];
    // The last step is open-ended, so only the worst frame bounds it.
    if (seen >= rank) return step == kSteps - 1 ? worst_ : std::min(worst_, (step + 1) * kStep);
  }
  return worst_;
}

std::uint64_t FrameTimeHistogram::countBetween(int from, int to) const {
  std::uint64_t total = 0;
  for (int step = std::max(from, 0); step < std::min(to, kSteps); ++step) total += steps_[static_cast<std::size_t>(step)];
  return total;
}

std::string FrameTimeHistogram::coarseText() const {
  // Edges in 0.1 ms steps: 16.7 and 33.3 ms are one and two frames at 60 a second.
  constexpr std::array<int, 10> kEdges{0, 10, 20, 40, 80, 167, 333, 500, 1000, kSteps};
  std::string text;
  for (std::size_t i = 0; i + 1 < kEdges.size(); ++i) {
    char line[80];
    const std::uint64_t frames = countBetween(kEdges[i], kEdges[i + 1]);
    if (kEdges[i + 1] == kSteps) {
      std::snprintf(line, sizeof line, "  %g ms and longer: %llu\n", kEdges[i] / 10.0, static_cast<unsigned long long>(frames));
    } else {
      std::snprintf(line, sizeof line, "  %g-%g ms: %llu\n", kEdges[i] / 10.0, kEdges[i + 1] / 10.0,
                    static_cast<unsigned long long>(frames));
    }
    text += line;
  }
  return text;
}

}  // namespace platform
