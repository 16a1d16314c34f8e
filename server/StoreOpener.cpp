#include "server/StoreOpener.h"

#include <filesystem>

#include "server/PostgresGiftStore.h"
#include "server/ServerOptions.h"
#include "server/SqliteGiftStore.h"

namespace server {

std::unique_ptr<GiftStore> openStore(const std::string& database, std::size_t connections) {
  if (isPostgresAddress(database)) return std::make_unique<PostgresGiftStore>(database, connections);
  // SQLite creates a missing file but not its folder, and then only says it cannot open the file.
  const std::filesystem::path folder = std::filesystem::absolute(database).parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw StoreError("cannot open " + database + ": the folder " + folder.string() +
                     " does not exist (create it, owned by the server's user)");
  }
  return std::make_unique<SqliteGiftStore>(database, connections);
}

}  // namespace server
