#pragma once

#include <libpq-fe.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "server/GiftStore.h"

namespace server {

// One libpq connection with the store's statements prepared on it. Used by
// one thread at a time; every failure throws StoreError.
class PostgresConnection {
 public:
  // Connects to address (a postgresql:// address; libpq also reads PGPASSWORD,
  // PGPASSFILE and the other PG* variables).
  explicit PostgresConnection(const std::string& address);

  // Brings the schema up to date in one transaction, holding a lock that
  // keeps other server processes from migrating at the same moment; refuses
  // a database newer than this program.
  void migrate();
  // The recorded schema version, 0 for a new database.
  int schemaVersion();

  bool insertDevice(const std::string& udid, std::time_t now);
  bool hasDevice(const std::string& udid);
  // Whether the row went in: false when the day is taken or the device unknown.
  bool insertClaim(const std::string& udid, const ClaimedDay& day, std::time_t now);
  std::vector<ClaimedDay> selectClaims(const std::string& udid, CivilDate first, CivilDate last);
  // How many identities and how many claims the database holds.
  long long countDevices();
  long long countClaims();

  // A transaction around the statements between them.
  void begin();
  void commit();
  // Undoes the open transaction, if any; never throws.
  void rollback() noexcept;

  // False once the connection to the database is lost; the pool then opens a new one.
  bool healthy() const { return PQstatus(connection_.get()) == CONNECTION_OK; }
  // "PostgreSQL database NAME on HOST:PORT as USER": never the password.
  std::string description() const;

 private:
  struct Finish {
    void operator()(PGconn* connection) const { PQfinish(connection); }
  };
  struct Clear {
    void operator()(PGresult* result) const { PQclear(result); }
  };
  using Result = std::unique_ptr<PGresult, Clear>;

  // Runs SQL text without parameters (schema statements only).
  Result execute(const char* sql, ExecStatusType expected);
  // Runs one of the store's statements, prepared on first use, with its
  // parameters as text, bound, never spliced into the SQL.
  Result run(const char* statement, const std::vector<std::string>& parameters, ExecStatusType expected);
  [[noreturn]] void fail(const std::string& what, const PGresult* result) const;

  std::unique_ptr<PGconn, Finish> connection_;
  std::set<std::string> prepared_;
};

}  // namespace server
