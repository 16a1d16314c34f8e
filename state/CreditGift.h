#pragma once

#include <string>

#include "state/CommandResult.h"

class Economy;

// The ice-cream gift claimed on a day of the gift calendar: its balls added
// to the balance and the day marked done in the claimed days, together, so a
// day's gift is credited once whichever reply (the claim's own, or a later
// month's records after a lost one) brings it.
class CreditGift {
 public:
  // A gift of balls whole balls, as the server's reply gives it, claimed on day ("%04d-%02d-%02d").
  CreditGift(std::string day, int balls);

  // Prices (dry run) or credits the gift. Refused for a day done already;
  // refused too for a count whose hundredths 32 bits cannot hold, as the
  // server works them out, or below 0: then nothing is credited, but carried
  // out the day is marked done all the same, so it is never tried again.
  CommandResult run(Economy& economy, CommandMode mode) const;

 private:
  std::string day_;
  int balls_;
};
