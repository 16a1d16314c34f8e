#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "pace/Milestones.h"
#include "pace/PaceRun.h"
#include "pace/Strategy.h"

// What one strategy's run left for the summary.
struct RunReport {
  Milestones milestones;
  std::size_t purchases = 0;
  double seconds = 0;  // wall-clock time the run took
};

// Runs every strategy at once, each in a process of its own (the game's
// services are the process's), writing its STRATEGY.csv and
// STRATEGY-purchases.csv into folder; the reports in the strategies' order,
// or none when a run failed (said on err).
std::optional<std::vector<RunReport>> runStrategies(const std::vector<Strategy>& strategies, const PaceSettings& settings,
                                                    const std::filesystem::path& folder, std::ostream& err);
