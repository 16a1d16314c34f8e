#pragma once

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/CivilDate.h"
#include "server/Gift.h"
#include "server/PoolWaits.h"

namespace server {

// A storage failure: the database cannot be reached or refused an operation.
// The request that met it is answered as a temporary failure.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A day a player claimed, with the gift as it was handed out.
struct ClaimedDay {
  CivilDate date;
  Gift gift;

  bool operator==(const ClaimedDay&) const = default;
};

// How a claim went.
enum class ClaimOutcome { claimed, alreadyClaimed, unknownDevice };

// Where identities and claims are kept. Every operation is safe to call from
// many threads at once, and from several server processes on one database;
// each throws StoreError when the database fails.
class GiftStore {
 public:
  virtual ~GiftStore() = default;

  // Records a newly issued identity; false when it was already recorded.
  virtual bool addDevice(const std::string& udid, std::time_t now) = 0;

  // Records day's claim for udid unless that day is already claimed, atomically:
  // of any number of claims of one day at once, exactly one is recorded.
  virtual ClaimOutcome addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) = 0;

  // udid's claims from first to last, inclusive, oldest first.
  virtual std::vector<ClaimedDay> claims(const std::string& udid, CivilDate first, CivilDate last) = 0;

  // The schema version the database is at.
  virtual int schemaVersion() = 0;

  // What the database is, for the log: never a password.
  virtual std::string description() const = 0;

  // The waits of its requests for a free database connection; none for a store without a pool.
  virtual PoolWaits poolWaits() const { return {}; }
};

}  // namespace server
