#pragma once

#include <filesystem>

#include "server/ConnectionPool.h"
#include "server/GiftStore.h"
#include "server/SqliteCheckpointer.h"
#include "server/SqliteConnection.h"
#include "server/SqliteWriter.h"

namespace server {

// The store in one SQLite file (WAL mode), for a single machine: any number
// of threads and server processes may use the same file. Reads go through a
// pool of connections; every write of this process goes through one writer
// connection, and checkpoints through another.
class SqliteGiftStore : public GiftStore {
 public:
  // Opens or creates the file and brings its schema up to date; throws
  // StoreError. readers: connections open at once for reading.
  SqliteGiftStore(const std::filesystem::path& file, std::size_t readers);

  bool addDevice(const std::string& udid, std::time_t now) override;
  ClaimOutcome addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) override;
  std::vector<ClaimedDay> claims(const std::string& udid, CivilDate first, CivilDate last) override;
  int schemaVersion() override;
  std::string description() const override { return "SQLite file " + file_.string(); }
  // The readers' waits: writes are handed to the one writer and borrow nothing.
  PoolWaits poolWaits() const override { return readers_.waits(); }

 private:
  // The writer's connection, whose commits ask for checkpoints and note the log's length.
  std::unique_ptr<SqliteConnection> writerConnection();
  // Run by the writer between transactions: waits for a whole checkpoint once the log is too long.
  void keepTheLogShort();

  std::filesystem::path file_;
  // Pages in the write-ahead log after the writer's last commit; only the writer's thread uses it.
  int logPages_ = 0;
  // Declared before the writer, whose commits ask it for checkpoints.
  SqliteCheckpointer checkpointer_;
  SqliteWriter writer_;
  ConnectionPool<SqliteConnection> readers_;
};

}  // namespace server
