#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pace/Milestones.h"
#include "pace/Purchase.h"
#include "pace/Strategy.h"
#include "platform/services/ValueTable.h"
#include "server/GiftSchedule.h"

// What every run of one invocation shares.
struct PaceSettings {
  std::uint64_t seed = 1;
  // Unix time of the run's first second.
  std::int64_t startTime = 1'767'225'600;  // 2026-01-01 00:00:00 UTC
  std::int64_t seconds = 7 * 86400;
  // The save played from; none: a fresh one.
  std::optional<platform::ValueTable> save;
  // The daily gifts the game's gift requests are answered from; none: the game has no gift server.
  std::shared_ptr<const server::GiftSchedule> giftSchedule;
};

// The game's own account at the end of a run: the balance and the
// statistics of what the factory and the taps made (hundredths of a ball),
// the faults that broke out and the repairs (by tool or by hand), the gifts claimed.
struct FinalState {
  platform::BigNumber balance;
  platform::BigNumber autoBall;
  platform::BigNumber clickBall;
  platform::BigNumber dismissBall;
  int faultCount = 0;
  int repairCount = 0;
  // Daily gifts the gift server handed out.
  int giftClaims = 0;
};

// What a run did.
struct PaceResult {
  std::vector<Purchase> purchases;
  Milestones milestones;
  FinalState end;
};

// The CSV header of the minute rows.
const char* minuteRowHeader();

// Plays the strategy for the settings' span of game time on the real game,
// writing minute rows (CSV, with the header) to rows; none when the game did not start.
std::optional<PaceResult> runPace(const Strategy& strategy, const PaceSettings& settings, std::ostream& rows);
