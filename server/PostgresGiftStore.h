#pragma once

#include <string>

#include "server/ConnectionPool.h"
#include "server/GiftStore.h"
#include "server/PostgresConnection.h"

namespace server {

// The store in a PostgreSQL database, for when one machine is not enough:
// any number of server processes on any machines may share the database.
class PostgresGiftStore : public GiftStore {
 public:
  // Connects and brings the schema up to date; throws StoreError.
  PostgresGiftStore(const std::string& address, std::size_t connections);

  bool addDevice(const std::string& udid, std::time_t now) override;
  ClaimOutcome addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) override;
  std::vector<ClaimedDay> claims(const std::string& udid, CivilDate first, CivilDate last) override;
  int schemaVersion() override;
  std::string description() const override { return description_; }
  PoolWaits poolWaits() const override { return pool_.waits(); }

 private:
  ConnectionPool<PostgresConnection> pool_;
  std::string description_;
};

}  // namespace server
