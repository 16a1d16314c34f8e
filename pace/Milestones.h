#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pace/Purchase.h"
#include "platform/bignum/BigNumber.h"

// When a run first reached each thing a designer paces: every flavour's
// first level, every power item, every tap tool, and a balance of 10^k balls
// for each k.
class Milestones {
 public:
  struct Milestone {
    std::string name;
    std::optional<std::int64_t> second;
  };

  // The most powers of ten of the balance followed; far beyond what a year of play holds.
  static constexpr int kMostBalanceDigits = 40;

  Milestones();

  // Takes the purchases that are milestones: a flavour's first level, a power item, a tap tool.
  void notePurchase(const Purchase& purchase);
  // Takes a balance held at a second of game time.
  void noteBalance(const platform::BigNumber& balls, std::int64_t second);

  // In a fixed order: flavours, power items, tap tools, then 10^1 to 10^kMostBalanceDigits balls.
  const std::vector<Milestone>& all() const { return milestones_; }
  // When flavour's first level was bought, if it was.
  std::optional<std::int64_t> firstLevel(int flavour) const;

  // The seconds of all(), a line each ("-" when not reached), to pass to another process.
  std::string serialised() const;
  // Milestones as serialised() wrote them; none for text it did not write.
  static std::optional<Milestones> parse(const std::string& text);

 private:
  void reach(std::size_t index, std::int64_t second);

  std::vector<Milestone> milestones_;
  std::size_t firstBalance_ = 0;
  // The next power of ten the balance has not reached yet, and its k.
  platform::BigNumber nextPower_{10};
  int nextDigits_ = 1;
};
