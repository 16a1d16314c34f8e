#pragma once

#include <memory>
#include <string>

#include "server/GiftStore.h"

namespace server {

// Opens the store that database names: a postgresql:// (or postgres://)
// address is a PostgreSQL database, anything else a SQLite file. At most
// connections database connections are open at once. Throws StoreError.
std::unique_ptr<GiftStore> openStore(const std::string& database, std::size_t connections);

}  // namespace server
