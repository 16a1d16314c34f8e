#pragma once

namespace platform {

// Frame times and durations are floats, so n frames of d seconds can add up
// to a hair less than n * d. A wait that falls short by less than this has
// still run its course; it is far below any frame's length.
inline constexpr double kFrameTimeTolerance = 1e-6;

// True when elapsed seconds (summed in double) have reached a duration.
constexpr bool hasReached(double elapsed, double duration) { return elapsed + kFrameTimeTolerance >= duration; }

}  // namespace platform
