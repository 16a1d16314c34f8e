/*
 * Picks the storage backend from the form of the database string and gives the caller sole
 * ownership of it as a GiftStore.
 */
#include "server/StoreOpener.h"

#include "server/PostgresGiftStore.h"
#include "server/ServerOptions.h"
#include "server/SqliteGiftStore.h"

namespace server {

std::unique_ptr<GiftStore> openStore(const std::string& database, std::size_t connections) {
  if (isPostgresAddress(database)) return std::make_unique<PostgresGiftStore>(database, connections);
  return std::make_unique<SqliteGiftStore>(database, connections);
}

}  // namespace server
