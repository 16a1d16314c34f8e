#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pace/Strategy.h"

// What the command line asks of glacimo-pace.
struct PaceOptions {
  std::int64_t seconds = 7 * 86400;
  std::vector<Strategy> strategies;
  std::uint64_t seed = 1;
  std::int64_t startTime = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
  std::optional<std::filesystem::path> save;
  std::optional<std::filesystem::path> giftSchedule;
  // The schedule's pictures; none: the folder "pictures" beside the schedule.
  std::optional<std::filesystem::path> giftPictures;
  std::filesystem::path out;
  bool plots = true;
};

// The options, a request for help, or why the command line was refused.
struct PaceCommandLine {
  std::optional<PaceOptions> options;
  bool helpRequested = false;
  std::string error;
};

PaceCommandLine parsePaceCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
std::string paceUsage();
