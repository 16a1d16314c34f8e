#include "server/StoreOpener.h"

#include "server/ServerOptions.h"
#include "server/SqliteGiftStore.h"

namespace server {

std::unique_ptr<GiftStore> openStore(const std::string& database, std::size_t connections) {
  if (isPostgresAddress(database)) throw StoreError("PostgreSQL is not available in this build");
  return std::make_unique<SqliteGiftStore>(database, connections);
}

}  // namespace server
