#include "server/SqliteGiftStore.h"

namespace server {

SqliteGiftStore::SqliteGiftStore(const std::filesystem::path& file, std::size_t connections)
    : file_(file), pool_([file] { return std::make_unique<SqliteConnection>(file); }, connections) {
  // The first connection is opened now, so a bad file is reported at start rather than at the first request.
  pool_.borrow();
}

bool SqliteGiftStore::addDevice(const std::string& udid, std::time_t now) {
  const auto connection = pool_.borrow();
  const std::lock_guard lock(writing_);
  return connection->insertDevice(udid, now);
}

ClaimOutcome SqliteGiftStore::addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) {
  const auto connection = pool_.borrow();
  {
    const std::lock_guard lock(writing_);
    if (connection->insertClaim(udid, day, now)) return ClaimOutcome::claimed;
  }
  // Devices are never removed, so a device seen now was there at the insert.
  return connection->hasDevice(udid) ? ClaimOutcome::alreadyClaimed : ClaimOutcome::unknownDevice;
}

std::vector<ClaimedDay> SqliteGiftStore::claims(const std::string& udid, CivilDate first, CivilDate last) {
  return pool_.borrow()->selectClaims(udid, first, last);
}

int SqliteGiftStore::schemaVersion() { return pool_.borrow()->schemaVersion(); }

}  // namespace server
