#pragma once

#include <filesystem>
#include <mutex>

#include "server/ConnectionPool.h"
#include "server/GiftStore.h"
#include "server/SqliteConnection.h"

namespace server {

// The store in one SQLite file (WAL mode), for a single machine: any number
// of threads and server processes may use the same file.
class SqliteGiftStore : public GiftStore {
 public:
  // Opens or creates the file and brings its schema up to date; throws StoreError.
  SqliteGiftStore(const std::filesystem::path& file, std::size_t connections);

  bool addDevice(const std::string& udid, std::time_t now) override;
  ClaimOutcome addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) override;
  std::vector<ClaimedDay> claims(const std::string& udid, CivilDate first, CivilDate last) override;
  int schemaVersion() override;
  std::string description() const override { return "SQLite file " + file_.string(); }

 private:
  std::filesystem::path file_;
  ConnectionPool<SqliteConnection> pool_;
  // SQLite lets one writer in at a time and makes the others sleep and retry
  // with growing pauses, which turns a busy moment into tens of milliseconds
  // of waiting. Writers of this process queue here instead, so SQLite's wait
  // is left only for writers of other processes.
  std::mutex writing_;
};

}  // namespace server
