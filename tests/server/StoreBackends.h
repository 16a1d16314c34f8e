#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/GiftStore.h"

namespace server {

// A database for one test: where it is (as --database names it), removed again when the test ends.
class TestDatabase {
 public:
  virtual ~TestDatabase() = default;
  // The --database value of this database.
  virtual std::string address() const = 0;
  // Runs one statement directly on the database, bypassing the store.
  virtual void execute(const std::string& sql) = 0;
};

// One storage backend as the tests see it.
struct StoreBackend {
  std::string name;
  std::function<std::unique_ptr<TestDatabase>()> makeDatabase;
};
inline void PrintTo(const StoreBackend& each, std::ostream* out) { *out << each.name; }

// The backends every storage test runs on: SQLite, and PostgreSQL.
std::vector<StoreBackend> storeBackends();

}  // namespace server
