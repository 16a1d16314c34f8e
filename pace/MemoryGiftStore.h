#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/GiftStore.h"

// The gift server's identities and claims for one run of the pacing tool,
// kept in memory: the run is the server's whole life.
class MemoryGiftStore final : public server::GiftStore {
 public:
  bool addDevice(const std::string& udid, std::time_t now) override;
  server::ClaimOutcome addClaim(const std::string& udid, const server::ClaimedDay& day, std::time_t now) override;
  std::vector<server::ClaimedDay> claims(const std::string& udid, server::CivilDate first, server::CivilDate last) override;
  int schemaVersion() override { return 1; }
  std::string description() const override { return "the pacing run's memory"; }

  // Claims recorded so far, of every identity.
  int claimCount() const { return claimCount_; }

 private:
  std::set<std::string> devices_;
  std::map<std::string, std::map<server::CivilDate, server::Gift>> claims_;
  int claimCount_ = 0;
};
