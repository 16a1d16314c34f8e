#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

// Frame times in 0.1 ms steps up to 250 ms (longer ones in the last step), so
// an hour of frames takes no more room than a second; the worst is kept exactly.
class FrameTimeHistogram {
 public:
  // Counts one frame of the given length in seconds (negative counts as 0).
  void add(double seconds);

  std::uint64_t count() const { return count_; }
  // The frames' lengths added up, in seconds.
  double total() const { return total_; }
  // The longest frame in seconds; 0 before any frame.
  double worst() const { return worst_; }
  // The frame time in seconds that a share q (0 to 1) of the frames stays within,
  // to the upper edge of its 0.1 ms step; 0 before any frame.
  double percentile(double q) const;
  // Lines "FROM-TO ms: COUNT" for coarse steps (1, 2, 4, 8, 16.7, 33.3, 50, 100 ms and longer).
  std::string coarseText() const;

 private:
  static constexpr double kStep = 0.0001;
  static constexpr int kSteps = 2500;
  // The frames in steps [from, to).
  std::uint64_t countBetween(int from, int to) const;

  std::array<std::uint64_t, kSteps> steps_{};
  std::uint64_t count_ = 0;
  double total_ = 0;
  double worst_ = 0;
};

}  // namespace platform
