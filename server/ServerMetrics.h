#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "server/PoolWaits.h"

namespace server {

// What the server has answered since it started, counted by route and
// outcome with the time each took, as Prometheus' text format gives it.
class ServerMetrics {
 public:
  // The figures read from elsewhere at the moment of asking rather than counted here.
  struct Gauges {
    std::size_t openConnections = 0;
    PoolWaits databasePoolWaits;
    std::time_t scheduleLoadedAt = 0;
    std::size_t scheduleProblems = 0;
  };

  // Counts one answered request for path (as sent) with its outcome (empty: by its status alone).
  void record(std::string_view path, std::string_view outcome, double seconds);
  // The metrics in Prometheus' text format, version 0.0.4.
  std::string text(const Gauges& gauges) const;

 private:
  static constexpr std::size_t kRoutes = 6;
  static constexpr std::size_t kOutcomes = 8;
  static constexpr std::size_t kBuckets = 12;

  struct Histogram {
    std::array<std::atomic<std::uint64_t>, kBuckets + 1> counts{};  // the last one past every bound
    std::atomic<std::uint64_t> microseconds = 0;
  };

  std::array<std::array<std::atomic<std::uint64_t>, kOutcomes>, kRoutes> requests_{};
  std::array<Histogram, kRoutes> durations_{};
};

}  // namespace server
