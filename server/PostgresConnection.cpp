/*
 * Carries out the gift store's statements over one libpq connection. Schema and transaction
 * commands go through execute(), the store's own statements through run(), which prepares each by
 * name the first time this connection needs it. Both compare the result's status with the one the
 * caller expects and otherwise leave through fail(), which throws with libpq's message. Answers
 * are read as text: the count of changed rows decides what the inserts return, fetched rows the
 * rest. The device and claim methods need the tables that migrate() creates.
 */
#include "server/PostgresConnection.h"

#include <cstdlib>
#include <map>

#include "server/Migration.h"

namespace server {

namespace {

// Any fixed number: the key of the lock that lets one process at a time migrate the schema.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7311201)";

// The text belongs to result and is gone once that is cleared, so callers convert or copy it
// first.
const char* textOf(const PGresult* result, int row, int column) { return PQgetvalue(result, row, column); }

// The store's statements by name; each is prepared on a connection when it is first used there.
const std::map<std::string, const char*>& statementTexts() {
  static const std::map<std::string, const char*> texts = {
      {"insert_device",
       "INSERT INTO devices (udid, created_at) VALUES ($1::text, $2::bigint) ON CONFLICT (udid) DO NOTHING"},
      {"find_device", "SELECT 1 FROM devices WHERE udid = $1::text"},
      // One statement, so the unique key decides between claims at once, even from two processes.
      {"insert_claim",
       "INSERT INTO claims (udid, day, gift_type, add_score, picture, description, claimed_at) "
       "SELECT $1::text, $2::date, $3::text, $4::integer, $5::text, $6::text, $7::bigint "
       "WHERE EXISTS (SELECT 1 FROM devices WHERE udid = $1::text) ON CONFLICT (udid, day) DO NOTHING"},
      {"select_claims",
       "SELECT to_char(day, 'YYYY-MM-DD'), gift_type, add_score, picture, description FROM claims "
       "WHERE udid = $1::text AND day BETWEEN $2::date AND $3::date ORDER BY day"},
      {"count_devices", "SELECT count(*) FROM devices"},
      {"count_claims", "SELECT count(*) FROM claims"},
      {"record_version", "INSERT INTO schema_version (version) VALUES ($1::integer)"},
  };
  return texts;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& address) : connection_(PQconnectdb(address.c_str())) {
  if (!connection_) throw StoreError("PostgreSQL: out of memory");
  // libpq hands back a connection object even when connecting failed, and the reason is read from
  // it. The member is already constructed, so the throw still closes it.
  if (PQstatus(connection_.get()) != CONNECTION_OK) fail("cannot connect", nullptr);
  if (PQsetClientEncoding(connection_.get(), "UTF8") != 0) fail("cannot use UTF-8", nullptr);
  execute("SET TIME ZONE 'UTC'", PGRES_COMMAND_OK);
}

void PostgresConnection::migrate() {
  execute("BEGIN", PGRES_COMMAND_OK);
  try {
    // Taken before the version is read: a second process waits here until the first commits, then
    // sees the new version and applies nothing. The lock belongs to the transaction, so both
    // COMMIT and ROLLBACK release it.
    execute(kMigrationLock, PGRES_TUPLES_OK);
    // Every instance after the first finds the tables there; PostgreSQL's notice saying so is no news.
    execute("SET LOCAL client_min_messages = warning", PGRES_COMMAND_OK);
    execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", PGRES_COMMAND_OK);
    const int current = schemaVersion();
    if (current > latestSchemaVersion()) {
      throw StoreError("PostgreSQL database " + std::string(PQdb(connection_.get())) + " has schema version " +
                       std::to_string(current) + ", newer than this server's " + std::to_string(latestSchemaVersion()));
    }
    for (const Migration& migration : postgresMigrations()) {
      // From version 0 the step numbered 1 runs; from version 1 it is skipped. A step may hold
      // several statements, which PQexec runs in turn, stopping at the first error.
      if (migration.version > current) execute(migration.statements, PGRES_COMMAND_OK);
    }
    if (current != latestSchemaVersion()) {
      // The old row is replaced, not added to, so the table holds just the current version. The
      // tables and this record commit together, so a failed step leaves neither.
      execute("DELETE FROM schema_version", PGRES_COMMAND_OK);
      run("record_version", {std::to_string(latestSchemaVersion())}, PGRES_COMMAND_OK);
    }
    execute("COMMIT", PGRES_COMMAND_OK);
  } catch (...) {
    rollback();
    throw;
  }
}

int PostgresConnection::schemaVersion() {
  const Result result = execute("SELECT coalesce(max(version), 0) FROM schema_version", PGRES_TUPLES_OK);
  return std::atoi(textOf(result.get(), 0, 0));
}

bool PostgresConnection::insertDevice(const std::string& udid, std::time_t now) {
  const Result result = run("insert_device", {udid, std::to_string(now)}, PGRES_COMMAND_OK);
  // The count of inserted rows comes as text: "1" for a new device, "0" when the conflict clause
  // skipped a known one.
  return std::string(PQcmdTuples(result.get())) == "1";
}

bool PostgresConnection::hasDevice(const std::string& udid) {
  // The temporary result lives until the end of the full expression, so it is cleared only after
  // the rows are counted.
  return PQntuples(run("find_device", {udid}, PGRES_TUPLES_OK).get()) == 1;
}

bool PostgresConnection::insertClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) {
  const Result result = run("insert_claim",
                            {udid, toText(day.date), kindName(day.gift.kind), std::to_string(day.gift.amount),
                             day.gift.picture, day.gift.description, std::to_string(now)},
                            PGRES_COMMAND_OK);
  // "0" covers both a day already claimed and an unknown udid; telling them apart takes a separate
  // look with hasDevice().
  return std::string(PQcmdTuples(result.get())) == "1";
}

std::vector<ClaimedDay> PostgresConnection::selectClaims(const std::string& udid, CivilDate first, CivilDate last) {
  const Result result = run("select_claims", {udid, toText(first), toText(last)}, PGRES_TUPLES_OK);
  std::vector<ClaimedDay> days;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    const auto date = parseDate(textOf(result.get(), row, 0));
    const auto kind = kindFromName(textOf(result.get(), row, 1));
    // One unreadable row fails the whole call, so the caller never gets a list with a day silently
    // missing.
    if (!date || !kind) throw StoreError("PostgreSQL: a claim row cannot be read");
    days.push_back({*date, Gift{*kind, std::atoi(textOf(result.get(), row, 2)), textOf(result.get(), row, 3),
                                textOf(result.get(), row, 4)}});
  }
  return days;
}

long long PostgresConnection::countDevices() {
  return std::atoll(textOf(run("count_devices", {}, PGRES_TUPLES_OK).get(), 0, 0));
}

long long PostgresConnection::countClaims() {
  return std::atoll(textOf(run("count_claims", {}, PGRES_TUPLES_OK).get(), 0, 0));
}

void PostgresConnection::begin() { execute("BEGIN", PGRES_COMMAND_OK); }

void PostgresConnection::commit() { execute("COMMIT", PGRES_COMMAND_OK); }

// The result is cleared unchecked, which is what lets this run while another error is being
// handled. PQexec may return null on a lost connection, and PQclear accepts that; with no
// transaction open the server merely warns.
void PostgresConnection::rollback() noexcept { PQclear(PQexec(connection_.get(), "ROLLBACK")); }

std::string PostgresConnection::description() const {
  const PGconn* connection = connection_.get();
  return "PostgreSQL database " + std::string(PQdb(connection)) + " on " + PQhost(connection) + ":" +
         PQport(connection) + " as " + PQuser(connection);
}

PostgresConnection::Result PostgresConnection::execute(const char* sql, ExecStatusType expected) {
  Result result(PQexec(connection_.get(), sql));
  // A null result counts as PGRES_FATAL_ERROR, so it also ends in fail(), which then takes the
  // message from the connection.
  if (PQresultStatus(result.get()) != expected) fail("cannot run its schema", result.get());
  return result;
}

PostgresConnection::Result PostgresConnection::run(const char* statement, const std::vector<std::string>& parameters,
                                                   ExecStatusType expected) {
  // Prepared statements belong to one database session, so each connection keeps its own set. A
  // name is recorded only after the server accepted it, and a failed attempt is made anew next
  // time. The zero count and null types leave the parameter types to the casts in the SQL.
  if (!prepared_.contains(statement)) {
    const Result made(PQprepare(connection_.get(), statement, statementTexts().at(statement), 0, nullptr));
    if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) fail(std::string("cannot prepare ") + statement, made.get());
    prepared_.insert(statement);
  }
  std::vector<const char*> values;
  // These pointers borrow from parameters, which outlives the call below.
  for (const std::string& parameter : parameters) values.push_back(parameter.c_str());
  // Null lengths and formats mean that the values are null-terminated text, and the final 0 asks
  // for text back, as textOf() expects.
  Result result(PQexecPrepared(connection_.get(), statement, static_cast<int>(values.size()), values.data(), nullptr,
                               nullptr, 0));
  if (PQresultStatus(result.get()) != expected) fail(std::string("cannot run ") + statement, result.get());
  return result;
}

void PostgresConnection::fail(const std::string& what, const PGresult* result) const {
  const char* message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection_.get());
  // libpq ends its messages with a newline, trimmed here so that the error fits on a log line.
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  throw StoreError("PostgreSQL " + what + ": " + text);
}

}  // namespace server
