#include "server/SqliteConnection.h"

#include <chrono>

#include "platform/sqlite/SqliteBusyWait.h"
#include "server/Migration.h"

namespace server {

namespace {

// How long an operation waits for a lock held by another connection before
// it fails: every operation is one short statement, so a wait this long
// means the database is stuck. Under many connections at once the locks are
// held a few microseconds, so it tries again every 100 us.
constexpr platform::SqliteBusyWait kBusyWait{std::chrono::microseconds(100), std::chrono::seconds(5)};

// SQLite counts every allocation of every connection under one process-wide
// lock unless told not to; with many request threads reading at once that
// lock, not the database, is where they queue. It can only be turned off
// before SQLite starts, which the first connection of the process does.
void countNoAllocations() {
  static const bool once = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)once;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) : file_(file) {
  countNoAllocations();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (platform::openSqlite(file.c_str(), flags, connection_) != SQLITE_OK) fail("cannot open");
  kBusyWait.installOn(connection_.get());
  execute("PRAGMA journal_mode=WAL");
  // NORMAL: a claim is in the WAL file before its reply is sent, and so
  // survives a crash or kill of the server; only a power cut can lose the last
  // few, at the price of no fsync per request.
  execute("PRAGMA synchronous=NORMAL");
  execute("PRAGMA foreign_keys=ON");
  migrate();
  prepareStatements();
}

void SqliteConnection::migrate() {
  // Every connection of the pool passes here; a read first, so that only a
  // database that is behind takes the write lock.
  if (hasVersionTable() && schemaVersion() == latestSchemaVersion()) return;
  execute("BEGIN IMMEDIATE");
  try {
    execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const int current = schemaVersion();
    if (current > latestSchemaVersion()) {
      throw StoreError(file_.string() + " has schema version " + std::to_string(current) +
                       ", newer than this server's " + std::to_string(latestSchemaVersion()));
    }
    for (const Migration& migration : sqliteMigrations()) {
      if (migration.version > current) execute(migration.statements);
    }
    if (current != latestSchemaVersion()) {
      execute("DELETE FROM schema_version");
      execute(("INSERT INTO schema_version (version) VALUES (" + std::to_string(latestSchemaVersion()) + ")").c_str());
    }
    execute("COMMIT");
  } catch (...) {
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteConnection::prepareStatements() {
  insertDevice_ = prepare("INSERT INTO devices (udid, created_at) VALUES (?1, ?2) ON CONFLICT (udid) DO NOTHING");
  findDevice_ = prepare("SELECT 1 FROM devices WHERE udid = ?1");
  // One statement, so the unique key decides between claims at once, even from two processes.
  insertClaim_ = prepare(
      "INSERT INTO claims (udid, day, gift_type, add_score, picture, description, claimed_at) "
      "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE EXISTS (SELECT 1 FROM devices WHERE udid = ?1) "
      "ON CONFLICT (udid, day) DO NOTHING");
  findClaim_ = prepare("SELECT 1 FROM claims WHERE udid = ?1 AND day = ?2");
  selectClaims_ = prepare(
      "SELECT day, gift_type, add_score, picture, description FROM claims "
      "WHERE udid = ?1 AND day BETWEEN ?2 AND ?3 ORDER BY day");
  if (transaction_.prepare(connection_.get()) != SQLITE_OK) fail("cannot prepare a statement");
}

bool SqliteConnection::hasVersionTable() {
  const Statement select = prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'schema_version'");
  return step(select.get());
}

int SqliteConnection::schemaVersion() {
  const Statement select = prepare("SELECT max(version) FROM schema_version");
  if (!step(select.get())) return 0;
  return sqlite3_column_int(select.get(), 0);
}

bool SqliteConnection::insertDevice(const std::string& udid, std::time_t now) {
  const InUse statement = use(insertDevice_);
  bindText(statement.get(), 1, udid);
  sqlite3_bind_int64(statement.get(), 2, now);
  step(statement.get());
  return sqlite3_changes(connection_.get()) == 1;
}

bool SqliteConnection::hasDevice(const std::string& udid) {
  const InUse statement = use(findDevice_);
  bindText(statement.get(), 1, udid);
  return step(statement.get());
}

bool SqliteConnection::hasClaim(const std::string& udid, CivilDate date) {
  const InUse statement = use(findClaim_);
  bindText(statement.get(), 1, udid);
  bindText(statement.get(), 2, toText(date));
  return step(statement.get());
}

bool SqliteConnection::insertClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) {
  const InUse statement = use(insertClaim_);
  bindText(statement.get(), 1, udid);
  bindText(statement.get(), 2, toText(day.date));
  bindText(statement.get(), 3, kindName(day.gift.kind));
  sqlite3_bind_int(statement.get(), 4, day.gift.amount);
  bindText(statement.get(), 5, day.gift.picture);
  bindText(statement.get(), 6, day.gift.description);
  sqlite3_bind_int64(statement.get(), 7, now);
  step(statement.get());
  return sqlite3_changes(connection_.get()) == 1;
}

std::vector<ClaimedDay> SqliteConnection::selectClaims(const std::string& udid, CivilDate first, CivilDate last) {
  const InUse statement = use(selectClaims_);
  bindText(statement.get(), 1, udid);
  bindText(statement.get(), 2, toText(first));
  bindText(statement.get(), 3, toText(last));
  std::vector<ClaimedDay> days;
  while (step(statement.get())) days.push_back(claimedDayOf(statement.get(), 0));
  return days;
}

void SqliteConnection::readEverything(const DeviceVisitor& eachDevice, const ClaimVisitor& eachClaim) {
  const Statement devices = prepare("SELECT udid, created_at FROM devices ORDER BY udid");
  const Statement claims = prepare(
      "SELECT udid, claimed_at, day, gift_type, add_score, picture, description FROM claims ORDER BY udid, day");
  // One read transaction, so that no claim is read whose identity came after the identities were read.
  execute("BEGIN");
  try {
    while (step(devices.get())) eachDevice(textColumn(devices.get(), 0), sqlite3_column_int64(devices.get(), 1));
    while (step(claims.get())) {
      eachClaim(textColumn(claims.get(), 0), claimedDayOf(claims.get(), 2), sqlite3_column_int64(claims.get(), 1));
    }
  } catch (...) {
    sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  sqlite3_reset(devices.get());
  sqlite3_reset(claims.get());
  execute("COMMIT");
}

std::string SqliteConnection::textColumn(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index))) : std::string();
}

ClaimedDay SqliteConnection::claimedDayOf(sqlite3_stmt* statement, int firstColumn) {
  const auto date = parseDate(textColumn(statement, firstColumn));
  const auto kind = kindFromName(textColumn(statement, firstColumn + 1));
  if (!date || !kind) throw StoreError(file_.string() + " holds a claim row it cannot read");
  return {*date, Gift{*kind, sqlite3_column_int(statement, firstColumn + 2), textColumn(statement, firstColumn + 3),
                      textColumn(statement, firstColumn + 4)}};
}

void SqliteConnection::beginWriting() {
  if (transaction_.begin() != SQLITE_DONE) fail("cannot run a statement");
}

void SqliteConnection::commit() {
  if (transaction_.commit() != SQLITE_DONE) fail("cannot run a statement");
}

void SqliteConnection::rollback() noexcept { transaction_.rollback(); }

void SqliteConnection::onCommit(CommitHook hook) {
  commitHook_ = std::move(hook);
  // Installing a hook of its own also ends SQLite's checkpoints inside commits.
  sqlite3_wal_hook(
      connection_.get(),
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteConnection*>(self)->commitHook_(pages);
        return SQLITE_OK;
      },
      this);
}

void SqliteConnection::checkpoint() { checkpointWith(SQLITE_CHECKPOINT_PASSIVE); }

void SqliteConnection::checkpointAndRestart() { checkpointWith(SQLITE_CHECKPOINT_RESTART); }

void SqliteConnection::checkpointWith(int mode) {
  // Busy: another checkpoint runs, or the wait ran out; a later one does the work.
  const int code = sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, mode, nullptr, nullptr);
  if (code != SQLITE_OK && code != SQLITE_BUSY) fail("cannot copy its write-ahead log back");
}

void SqliteConnection::execute(const char* sql) {
  if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail("cannot run its schema");
}

SqliteConnection::Statement SqliteConnection::prepare(const char* sql) {
  Statement statement;
  if (platform::prepareSqlite(connection_.get(), sql, statement, SQLITE_PREPARE_PERSISTENT) != SQLITE_OK) {
    fail("cannot prepare a statement");
  }
  return statement;
}

SqliteConnection::InUse SqliteConnection::use(const Statement& statement) {
  sqlite3_clear_bindings(statement.get());
  return InUse(statement.get());
}

void SqliteConnection::bindText(sqlite3_stmt* statement, int index, const std::string& text) {
  if (sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
    fail("cannot bind a value");
  }
}

bool SqliteConnection::step(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) fail("cannot run a statement");
  return false;
}

void SqliteConnection::fail(const std::string& what) {
  throw StoreError("SQLite database " + file_.string() + " " + what + ": " +
                   (connection_ ? sqlite3_errmsg(connection_.get()) : "out of memory"));
}

}  // namespace server
