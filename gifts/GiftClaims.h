#pragma once

#include <string>
#include <vector>

#include "gifts/CalendarDay.h"
#include "gifts/GiftProtocol.h"

// The save's side of claiming a day's gift, so that an ice-cream gift the
// server recorded is credited exactly once: also when the claim's reply never
// arrived, and whatever step the game was stopped at. The day is remembered
// as sent before its claim goes out; the credit and the day marked done are
// one change of the save; a later records reply that holds a sent day
// credits it then. Each call is one store transaction.
class GiftClaims {
 public:
  GiftClaims() = delete;

  // Notes, before the claim of day goes out, that its gift may be owed.
  static void remember(const std::string& day);
  // Credits an ice-cream gift of balls claimed on day and marks the day done,
  // together, unless the day is done already; true when it credited.
  static bool credit(const std::string& day, int balls);
  // Marks day done with nothing credited: its gift was no ice cream.
  static void settle(const std::string& day);
  // Credits or settles each sent day that records hold; the days it credited.
  static std::vector<CalendarDay> reconcile(const std::vector<DatedGift>& records);
  // The days whose claim was sent and not yet settled, oldest first.
  static std::vector<std::string> sentDays();
};
