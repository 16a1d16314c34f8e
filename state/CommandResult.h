#pragma once

#include <utility>

#include "platform/bignum/BigNumber.h"

// Whether a command is only priced, with nothing changed, or carried out.
enum class CommandMode { DryRun, Execute };

// What a command moves of the player's money, or why it cannot be carried
// out. A dry run answers what the command, carried out at that moment, would do.
struct CommandResult {
  enum class Refusal {
    None,
    // The balance does not cover the charge.
    ShortBalance,
    // Every tier or tool of the kind is bought already.
    SoldOut,
    // The player holds the most tools of the kind allowed.
    AtLimit,
    // An amount the balance cannot take (a gift out of range).
    OutOfRange,
    // Credited once already (a gift's day).
    AlreadyDone,
  };

  // A command that cannot be carried out, for a reason.
  static CommandResult refused(Refusal why) { return CommandResult{why, {}, {}}; }
  // A purchase that takes cost hundredths of a ball.
  static CommandResult charging(platform::BigNumber cost) { return CommandResult{Refusal::None, std::move(cost), {}}; }
  // A credit that adds income hundredths of a ball.
  static CommandResult crediting(platform::BigNumber income) {
    return CommandResult{Refusal::None, {}, std::move(income)};
  }

  // True when the command can be, or was, carried out.
  bool succeeded() const { return refusal == Refusal::None; }

  Refusal refusal = Refusal::None;
  // Hundredths of a ball taken from the balance.
  platform::BigNumber cost;
  // Hundredths of a ball added to the balance.
  platform::BigNumber income;
};
