/*
 * Keeps devices and their claims in ordered containers, one gift for each device and date; a claim
 * counts only for a known device on a day not yet claimed.
 */
#include "pace/MemoryGiftStore.h"

bool MemoryGiftStore::addDevice(const std::string& udid, std::time_t) { return devices_.insert(udid).second; }

server::ClaimOutcome MemoryGiftStore::addClaim(const std::string& udid, const server::ClaimedDay& day, std::time_t) {
  if (!devices_.contains(udid)) return server::ClaimOutcome::unknownDevice;
  if (!claims_[udid].emplace(day.date, day.gift).second) return server::ClaimOutcome::alreadyClaimed;
  ++claimCount_;
  return server::ClaimOutcome::claimed;
}

std::vector<server::ClaimedDay> MemoryGiftStore::claims(const std::string& udid, server::CivilDate first,
                                                        server::CivilDate last) {
  std::vector<server::ClaimedDay> found;
  const auto device = claims_.find(udid);
  if (device == claims_.end()) return found;
  // Both ends are included, and since the map is sorted by date the days come out in order.
  for (auto at = device->second.lower_bound(first); at != device->second.end() && !(last < at->first); ++at) {
    found.push_back({at->first, at->second});
  }
  return found;
}
