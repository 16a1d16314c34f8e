/*
 * Tracks claimed days in a ledger kept as text under one key of the save. A day is first written
 * as sent, then closed by a credit or by settling without one. Reconciling takes the days still
 * sent and closes them from the server's records through those same two paths.
 */
#include "gifts/GiftClaims.h"

#include <algorithm>

#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "state/ClaimLedger.h"
#include "state/CreditGift.h"
#include "state/GameData.h"
#include "state/PostCommand.h"
#include "state/StateChange.h"

namespace {

ClaimLedger readLedger(const platform::KeyValueStore& store) {
  return ClaimLedger::fromText(store.getString(GameData::KEY_GIFT_CLAIMS));
}

// Rewrites the whole ledger from a fresh read, so callers hold a StateChange across the call.
void markDay(platform::KeyValueStore& store, const std::string& day, ClaimLedger::State state) {
  ClaimLedger ledger = readLedger(store);
  ledger.mark(day, state);
  store.setString(GameData::KEY_GIFT_CLAIMS, ledger.text());
}

}  // namespace

void GiftClaims::remember(const std::string& day) {
  const StateChange change;
  // A day credited already stays done, so a second claim of it can never credit it again.
  if (readLedger(change.store()).state(day) != ClaimLedger::State::done) {
    markDay(change.store(), day, ClaimLedger::State::sent);
  }
}

bool GiftClaims::credit(const std::string& day, int balls) {
  const CommandResult result = postCommand(CreditGift(day, balls));
  if (result.refusal == CommandResult::Refusal::OutOfRange) {
    platform::log("gifts: a gift of %d balls is out of range; nothing credited", balls);
  }
  return result.succeeded();
}

void GiftClaims::settle(const std::string& day) {
  const StateChange change;
  markDay(change.store(), day, ClaimLedger::State::done);
}

std::vector<CalendarDay> GiftClaims::reconcile(const std::vector<DatedGift>& records) {
  std::vector<CalendarDay> credited;
  std::vector<std::string> sent = sentDays();
  // The last record of a day is the one the calendar shows.
  for (auto record = records.rbegin(); record != records.rend() && !sent.empty(); ++record) {
    const std::string day = record->day.text();
    const auto found = std::find(sent.begin(), sent.end(), day);
    if (found == sent.end()) continue;
    // Each sent day is matched once: of two records for 2024-03-05, the earlier in the list finds
    // nothing and is skipped.
    sent.erase(found);
    // GIFT_NONE, GIFT_COUPON and GIFT_UNKNOWN all close the day here.
    if (record->gift.giftType != Gift::GIFT_ICECREAM) {
      settle(day);
    } else if (credit(day, record->gift.addScore)) {
      // A day whose credit did not succeed is left out of the result.
      credited.push_back(record->day);
    }
  }
  return credited;
}

std::vector<std::string> GiftClaims::sentDays() { return readLedger(platform::services().store()).sentDays(); }
