#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The days whose gift the player claimed, as the save keeps them in one text
// entry: "2026-01-11=done,2026-01-12=sent". A day is sent from just before
// its claim goes to the server until the game has credited the gift or learnt
// that nothing is owed, and done from then on. Only the newest days are kept.
class ClaimLedger {
 public:
  enum class State { none, sent, done };

  // The most days kept: a month's worth and a day, oldest dropped first.
  static constexpr std::size_t kMostDays = 32;
  // The longest day text kept; a day's text is "%04d-%02d-%02d".
  static constexpr std::size_t kLongestDay = 16;

  // The ledger a saved text holds; parts that do not read as a day and its state are left out.
  static ClaimLedger fromText(std::string_view text);
  // The saved text, days in order.
  std::string text() const;

  // What the ledger says of day; none for a day it does not hold.
  State state(const std::string& day) const;
  // Marks day sent or done (none changes nothing), dropping the oldest day when more than kMostDays are held.
  void mark(const std::string& day, State state);
  // The days whose claim was sent and is not yet settled, oldest first.
  std::vector<std::string> sentDays() const;

 private:
  std::map<std::string, State, std::less<>> days_;
};
