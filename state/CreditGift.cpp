/*
 * Credits a day's gift through Economy and records the day in the same store's claims entry. The
 * ledger is consulted first, so a repeat stops before the balance is touched. The two writes form
 * one save change when the caller holds a StateChange, as postCommand does.
 */
#include "state/CreditGift.h"

#include <climits>
#include <utility>

#include "state/ClaimLedger.h"
#include "state/Economy.h"
#include "state/GameData.h"

CreditGift::CreditGift(std::string day, int balls) : day_(std::move(day)), balls_(balls) {}

CommandResult CreditGift::run(Economy& economy, CommandMode mode) const {
  platform::KeyValueStore& store = economy.store();
  ClaimLedger ledger = ClaimLedger::fromText(store.getString(GameData::KEY_GIFT_CLAIMS));
  if (ledger.state(day_) == ClaimLedger::State::done) return CommandResult::refused(CommandResult::Refusal::AlreadyDone);
  // The balance counts hundredths of a ball, worked out in 32 bits as the server's figures are.
  const bool inRange = balls_ >= 0 && balls_ <= INT_MAX / 100;
  if (mode == CommandMode::Execute) {
    // The range test has to come before the multiplication: 21474836 balls make 2147483600, which
    // fits an int, and one ball more would overflow.
    if (inRange) economy.credit(platform::BigNumber(balls_ * 100));
    ledger.mark(day_, ClaimLedger::State::done);
    store.setString(GameData::KEY_GIFT_CLAIMS, ledger.text());
  }
  if (!inRange) return CommandResult::refused(CommandResult::Refusal::OutOfRange);
  return CommandResult::crediting(platform::BigNumber(balls_ * 100));
}
