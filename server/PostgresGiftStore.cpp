/*
 * Answers each store operation with a connection borrowed from the pool, leaving the SQL to
 * PostgresConnection. The constructor migrates the schema first, so later calls find their tables.
 */
#include "server/PostgresGiftStore.h"

namespace server {

PostgresGiftStore::PostgresGiftStore(const std::string& address, std::size_t connections)
    : pool_([address] { return std::make_unique<PostgresConnection>(address); }, connections) {
  const auto connection = pool_.borrow();
  connection->migrate();
  // Kept as a copy, so description() needs no connection.
  description_ = connection->description();
}

bool PostgresGiftStore::addDevice(const std::string& udid, std::time_t now) {
  return pool_.borrow()->insertDevice(udid, now);
}

ClaimOutcome PostgresGiftStore::addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) {
  // Held for both statements, so the lookup after a refused insert does not borrow again.
  const auto connection = pool_.borrow();
  if (connection->insertClaim(udid, day, now)) return ClaimOutcome::claimed;
  // Devices are never removed, so a device seen now was there at the insert.
  return connection->hasDevice(udid) ? ClaimOutcome::alreadyClaimed : ClaimOutcome::unknownDevice;
}

std::vector<ClaimedDay> PostgresGiftStore::claims(const std::string& udid, CivilDate first, CivilDate last) {
  return pool_.borrow()->selectClaims(udid, first, last);
}

int PostgresGiftStore::schemaVersion() { return pool_.borrow()->schemaVersion(); }

}  // namespace server
