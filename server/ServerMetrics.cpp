/*
 * Counts answered requests and writes the totals out in Prometheus' text format. record() turns
 * the path and the outcome into indexes of fixed arrays and adds to atomic counters there; text()
 * walks the same arrays and takes the label names from the tables below. No lock is held, so a
 * text made while record() runs may count a request in one family and not yet in another.
 */
#include "server/ServerMetrics.h"

#include <algorithm>
#include <cstdio>

namespace server {

namespace {

// The routes as labelled, the last one for every other path.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kRoutePaths = {{
    {"/api/v1/new_device.json", "new_device"},
    {"/api/v1/records.json", "records"},
    {"/api/v1/today_gift.json", "today_gift"},
    {"/api/v1/ads.json", "ads"},
    {"/pictures/", "pictures"},
    {"", "other"},
}};

// The outcomes as the replies name them, the last one for a reply known by its status alone.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kOutcomeNames = {{
    {"answered", "answered"},
    {"issued", "identity_issued"},
    {"credited", "claim_credited"},
    {"already claimed", "already_claimed"},
    {"unknown device", "unknown_device"},
    {"bad request", "bad_request"},
    {"database failure", "database_failure"},
    {"", "status_only"},
}};

// Upper bounds in seconds, one for each of the kBuckets buckets; they must stay in ascending
// order, since record() finds the bucket by binary search.
constexpr std::array<double, 12> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                            0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

// A known path ending in "/" matches as a prefix, others must match whole: "/pictures/a.png" gives
// 4, "/pictures" gives 5, the last row. That row is left out of the loop, as back() on its empty
// text would be undefined.
std::size_t routeOf(std::string_view path) {
  for (std::size_t i = 0; i + 1 < kRoutePaths.size(); ++i) {
    const std::string_view known = kRoutePaths[i].first;
    if (known.back() == '/' ? path.substr(0, known.size()) == known : path == known) return i;
  }
  return kRoutePaths.size() - 1;
}

std::size_t outcomeOf(std::string_view outcome) {
  for (std::size_t i = 0; i + 1 < kOutcomeNames.size(); ++i) {
    if (kOutcomeNames[i].first == outcome) return i;
  }
  return kOutcomeNames.size() - 1;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

void ServerMetrics::record(std::string_view path, std::string_view outcome, double seconds) {
  const std::size_t route = routeOf(path);
  ++requests_[route][outcomeOf(outcome)];
  // The first bound not below the time: 0.003 and 0.005 both give index 3, and 3.0 gives 12, the
  // extra count past every bound.
  const auto bucket = static_cast<std::size_t>(std::lower_bound(kBounds.begin(), kBounds.end(), seconds) - kBounds.begin());
  ++durations_[route].counts[bucket];
  // Kept as whole microseconds in an integer; a negative time adds nothing.
  durations_[route].microseconds += static_cast<std::uint64_t>(std::max(0.0, seconds) * 1e6);
}

std::string ServerMetrics::text(const Gauges& gauges) const {
  std::string out;
  out += "# HELP glacimo_requests_total Requests answered, by route and outcome.\n";
  out += "# TYPE glacimo_requests_total counter\n";
  // kRoutes and kOutcomes must equal the sizes of the label tables, whose rows these indexes pick.
  for (std::size_t r = 0; r < kRoutes; ++r) {
    for (std::size_t o = 0; o < kOutcomes; ++o) {
      const std::uint64_t count = requests_[r][o];
      // A pair that has not occurred yet gets no line.
      if (count == 0) continue;
      out += "glacimo_requests_total{route=\"" + std::string(kRoutePaths[r].second) + "\",outcome=\"" +
             std::string(kOutcomeNames[o].second) + "\"} " + std::to_string(count) + "\n";
    }
  }
  out += "# HELP glacimo_request_duration_seconds Time from a request's headers to its reply sent, by route.\n";
  out += "# TYPE glacimo_request_duration_seconds histogram\n";
  for (std::size_t r = 0; r < kRoutes; ++r) {
    const std::string route = "route=\"" + std::string(kRoutePaths[r].second) + "\"";
    // Each stored count covers its own bucket, while the format wants all up to the bound: counts
    // 2, 3, 0 come out as 2, 5, 5.
    std::uint64_t cumulative = 0;
    for (std::size_t b = 0; b <= kBuckets; ++b) {
      cumulative += durations_[r].counts[b];
      const std::string bound = b < kBuckets ? number(kBounds[b]) : "+Inf";
      out += "glacimo_request_duration_seconds_bucket{" + route + ",le=\"" + bound + "\"} " +
             std::to_string(cumulative) + "\n";
    }
    out += "glacimo_request_duration_seconds_sum{" + route + "} " +
           number(static_cast<double>(durations_[r].microseconds.load()) / 1e6) + "\n";
    // The sum just built rather than a fresh reading, so the count equals the "+Inf" bucket even
    // while record() adds more.
    out += "glacimo_request_duration_seconds_count{" + route + "} " + std::to_string(cumulative) + "\n";
  }
  out += "# HELP glacimo_open_connections Client connections open now.\n";
  out += "# TYPE glacimo_open_connections gauge\n";
  out += "glacimo_open_connections " + std::to_string(gauges.openConnections) + "\n";
  out += "# HELP glacimo_database_pool_waits_total Times a request found no database connection free and waited.\n";
  out += "# TYPE glacimo_database_pool_waits_total counter\n";
  out += "glacimo_database_pool_waits_total " + std::to_string(gauges.databasePoolWaits.count) + "\n";
  out += "# HELP glacimo_database_pool_wait_seconds_total Time requests spent waiting for a free database connection.\n";
  out += "# TYPE glacimo_database_pool_wait_seconds_total counter\n";
  out += "glacimo_database_pool_wait_seconds_total " + number(gauges.databasePoolWaits.seconds) + "\n";
  out += "# HELP glacimo_schedule_loaded_timestamp_seconds When the schedule in force was read (Unix time).\n";
  out += "# TYPE glacimo_schedule_loaded_timestamp_seconds gauge\n";
  out += "glacimo_schedule_loaded_timestamp_seconds " + std::to_string(gauges.scheduleLoadedAt) + "\n";
  out += "# HELP glacimo_schedule_problems Problems found in the schedule file at its last reading (0: in force).\n";
  out += "# TYPE glacimo_schedule_problems gauge\n";
  out += "glacimo_schedule_problems " + std::to_string(gauges.scheduleProblems) + "\n";
  return out;
}

}  // namespace server
