#pragma once

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sqlite/SqliteHandles.h"
#include "platform/sqlite/SqliteWriteTransaction.h"
#include "server/GiftStore.h"

namespace server {

// One connection to the SQLite database with the store's statements prepared
// once. Used by one thread at a time; every failure throws StoreError.
class SqliteConnection {
 public:
  // Opens or creates the database and brings its schema up to date.
  explicit SqliteConnection(const std::filesystem::path& file);

  // The recorded schema version, 0 for a new database.
  int schemaVersion();

  bool insertDevice(const std::string& udid, std::time_t now);
  bool hasDevice(const std::string& udid);
  bool hasClaim(const std::string& udid, CivilDate date);
  // Whether the row went in: false when the day is taken or the device unknown.
  bool insertClaim(const std::string& udid, const ClaimedDay& day, std::time_t now);
  std::vector<ClaimedDay> selectClaims(const std::string& udid, CivilDate first, CivilDate last);

  // Hands every identity with the time it was issued to eachDevice, then
  // every claim with the time it was made to eachClaim, in key order, all
  // from one moment of the database while servers go on writing to it.
  using DeviceVisitor = std::function<void(const std::string& udid, std::time_t createdAt)>;
  using ClaimVisitor = std::function<void(const std::string& udid, const ClaimedDay& day, std::time_t claimedAt)>;
  void readEverything(const DeviceVisitor& eachDevice, const ClaimVisitor& eachClaim);

  // Starts a write transaction holding the write lock from the start, so it
  // never has to upgrade a read and fail when another writer came first.
  void beginWriting();
  void commit();
  // Undoes the open transaction, if any; never throws.
  void rollback() noexcept;

  // Called after each commit of this connection with the pages in the
  // write-ahead log; replaces the checkpoint SQLite would otherwise run inside
  // the commit once the log is long.
  using CommitHook = std::function<void(int logPages)>;
  void onCommit(CommitHook hook);
  // Copies what the write-ahead log holds back into the database file as far
  // as no reader still needs it, without waiting for anyone (a checkpoint
  // already running elsewhere is left to finish the work).
  void checkpoint();
  // Copies all of the log back, waiting for writers and then for readers to
  // move on, so that the next write starts the log again from its beginning.
  void checkpointAndRestart();

  // SQLite connections do not break; the pool asks every connection.
  bool healthy() const { return true; }

 private:
  using Statement = platform::SqliteStatement;
  // Reset after use, so that it holds no read lock between requests.
  using InUse = platform::SqliteStatementInUse;

  // Brings the schema up to date inside one write transaction; refuses a database newer than this program.
  void migrate();
  bool hasVersionTable();
  void prepareStatements();
  void checkpointWith(int mode);
  void execute(const char* sql);
  Statement prepare(const char* sql);
  InUse use(const Statement& statement);
  void bindText(sqlite3_stmt* statement, int index, const std::string& text);
  // One step of a statement: true for a row, false when done.
  bool step(sqlite3_stmt* statement);
  std::string textColumn(sqlite3_stmt* statement, int index);
  ClaimedDay claimedDayOf(sqlite3_stmt* statement, int firstColumn);
  [[noreturn]] void fail(const std::string& what);

  std::filesystem::path file_;
  // Declared first so the statements are finalized before it closes.
  platform::SqliteConnectionHandle connection_;
  Statement insertDevice_;
  Statement findDevice_;
  Statement insertClaim_;
  Statement findClaim_;
  Statement selectClaims_;
  platform::SqliteWriteTransaction transaction_;
  CommitHook commitHook_;
};

}  // namespace server
