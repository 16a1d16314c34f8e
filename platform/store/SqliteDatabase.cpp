#include "platform/store/SqliteDatabase.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <optional>
#include <strings.h>

#include "platform/sqlite/SqliteBusyWait.h"

namespace platform {

namespace {

// How long a write waits for another program (say the sqlite3 shell) to
// release the file before the set counts as failed: short, because the game's
// main thread is the one waiting. The pause between tries is shorter than the
// store's checkpoint thread holds the write lock (one small write and its sync).
constexpr SqliteBusyWait kBusyWait{std::chrono::microseconds(50), std::chrono::milliseconds(200)};

// The page size of a save. A set writes its page, with a frame header, to
// the write-ahead log and checksums it, so the page is the cost of a set:
// 4 096 bytes (SQLite's default) made every set copy, checksum and write four
// times what this does, while the game's few hundred bytes of entries fill a
// handful of these pages.
constexpr int kPageSize = 1024;

bool meansDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Whether a companion file holds anything: a missing or empty one does not.
bool holdsAnything(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return !error && size > 0;
}

// A read-only URI for the file. Without a -wal or -journal file that holds
// anything, nothing but the file itself holds the save, so it is read as
// immutable: SQLite then needs no -shm file beside it, which a read-only
// folder or mount could not take, nor room for one on a full disk (where a
// try at opening it for writing may have left an empty -wal).
std::string readOnlyUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  std::error_code error;
  for (const char c : std::filesystem::absolute(file, error).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?mode=ro";
  const bool onlyTheFile = !holdsAnything(file.string() + "-wal") && !holdsAnything(file.string() + "-journal");
  if (onlyTheFile) uri += "&immutable=1";
  return uri;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string_view();
}

std::optional<StoredValue> columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return std::nullopt;
    case SQLITE_INTEGER: {
      const sqlite3_int64 integer = sqlite3_column_int64(statement, column);
      if (integer >= std::numeric_limits<int>::min() && integer <= std::numeric_limits<int>::max()) {
        return StoredValue(static_cast<int>(integer));
      }
      break;  // Too large for the game's integers (edited by hand): keep it as its text.
    }
    case SQLITE_FLOAT:
      return StoredValue(sqlite3_column_double(statement, column));
    default:
      break;
  }
  return StoredValue(std::string(columnText(statement, column)));
}

// The SQLite code of "unable to get the page. error code=N" in a check's verdict, 0 when it has none.
int pageErrorCode(std::string_view verdict) {
  constexpr std::string_view kMarker = "error code=";
  const auto at = verdict.find(kMarker);
  if (at == std::string_view::npos) return 0;
  int code = 0;
  const char* digits = verdict.data() + at + kMarker.size();
  std::from_chars(digits, verdict.data() + verdict.size(), code);
  return code;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
  openConnection(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // Checked before anything writes, so a damaged file is moved aside exactly as it was found.
  checkIntegrity();
  checkTableShape();
  // Takes effect for a new file only; usePageSize() rewrites an older one.
  execute(("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
  execute("PRAGMA journal_mode=WAL");
  // NORMAL: a commit is written to the WAL file before the setter returns, but
  // fsync happens only at checkpoints. The operating system keeps written data
  // when the game is killed or crashes, so every finished set survives that;
  // only a power cut can lose the last few sets. FULL would fsync every set,
  // which costs milliseconds on the main thread at ten balance writes a second.
  execute("PRAGMA synchronous=NORMAL");
  execute(("PRAGMA journal_size_limit=" + std::to_string(kLogBytesKept)).c_str());
  // A hook of its own replaces SQLite's automatic checkpoint, which would run
  // inside the commit that fills the log, on the game's main thread, and sync
  // twice; the store has the log copied back on another thread instead. The
  // last connection to close still checkpoints and removes the log.
  sqlite3_wal_hook(connection_.get(), &SqliteDatabase::noteLogFrames, this);
  execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value)");

  if (const int code = transaction_.prepare(connection_.get()); code != SQLITE_OK) fail("cannot prepare", code);
  put_ = prepare("INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, ReadOnly mode) {
  openConnection(readOnlyUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  checkIntegrity(mode.check);
  hasTable_ = checkTableShape();
}

SqliteDatabase::SqliteDatabase(const std::string& name, int flags) { openConnection(name, flags); }

std::optional<ValueTable> SqliteDatabase::inspect(const std::filesystem::path& file) {
  std::error_code error;
  // SQLite would take a missing file for an empty database.
  if (!std::filesystem::is_regular_file(file, error)) throw SqliteError("no such file", false, SQLITE_CANTOPEN);
  const SqliteDatabase database(file, ReadOnly{Check::Full});
  if (!database.hasTable_) return std::nullopt;
  return database.loadAll();
}

void SqliteDatabase::copy(const std::filesystem::path& source, const std::filesystem::path& target,
                          const std::function<void(const std::filesystem::path& copy)>& verify) {
  writeBeside(target, [&](const std::filesystem::path& partial) {
    copyPages(source, partial);
    if (verify) verify(partial);
  });
}

void SqliteDatabase::writeBeside(const std::filesystem::path& target,
                                 const std::function<void(const std::filesystem::path& partial)>& write) {
  const std::filesystem::path partial = target.string() + ".partial";
  remove(partial);
  try {
    write(partial);
    // An old -wal beside the new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(target.string() + suffix);
    std::filesystem::rename(partial, target);
  } catch (...) {
    remove(partial);
    throw;
  }
}

void SqliteDatabase::remove(const std::filesystem::path& file) noexcept {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ignored);
}

void SqliteDatabase::copyPages(const std::filesystem::path& source, const std::filesystem::path& target) {
  const SqliteDatabase from(readOnlyUri(source), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  const SqliteDatabase to(target.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* backup = sqlite3_backup_init(to.connection_.get(), "main", from.connection_.get(), "main");
  if (!backup) to.fail("cannot start the copy", sqlite3_errcode(to.connection_.get()));
  // One step copies every page under one read transaction of the source: one moment of it.
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) from.fail("cannot copy", stepped);
  if (finished != SQLITE_OK) to.fail("cannot finish the copy", finished);
}

ValueTable SqliteDatabase::loadReadOnly(const std::filesystem::path& file) {
  const SqliteDatabase database(file, ReadOnly{});
  if (!database.hasTable_) return {};
  return database.loadAll();
}

void SqliteDatabase::openConnection(const std::string& name, int flags) {
  if (const int code = openSqlite(name.c_str(), flags, connection_); code != SQLITE_OK) fail("cannot open", code);
  // Functions with side effects stay out of whatever schema a file brings.
  sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  kBusyWait.installOn(connection_.get());
}

std::optional<std::string> SqliteDatabase::whyNotWritable() {
  if (sqlite3_db_readonly(connection_.get(), "main") == 1) return std::string("the file is read-only");
  // Taking the write lock and letting it go again changes nothing in the file.
  const int code = transaction_.begin();
  if (code != SQLITE_DONE) return std::string(sqlite3_errstr(code)) + ": another program holds it";
  rollback();
  return std::nullopt;
}

std::optional<std::string> SqliteDatabase::usePageSize() {
  if (pageSize() == kPageSize) return std::nullopt;
  std::optional<std::string> failure;
  try {
    // Only a file out of WAL mode takes a new page size, through VACUUM. A
    // rollback journal synced in full keeps the old file whole if the machine
    // stops halfway.
    execute("PRAGMA synchronous=FULL");
    execute("PRAGMA journal_mode=DELETE");
    execute(("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
    execute("VACUUM");
    if (const int size = pageSize(); size != kPageSize) failure = "the pages stayed " + std::to_string(size) + " bytes";
  } catch (const SqliteError& error) {
    failure = error.what();
  }
  // Back as the constructor left it, whatever happened; a file that cannot
  // return to WAL mode throws, like one that cannot be opened.
  execute("PRAGMA journal_mode=WAL");
  execute("PRAGMA synchronous=NORMAL");
  return failure;
}

int SqliteDatabase::pageSize() const {
  const Statement query = prepare("PRAGMA page_size");
  if (sqlite3_step(query.get()) != SQLITE_ROW) fail("cannot read the page size", sqlite3_errcode(connection_.get()));
  return sqlite3_column_int(query.get(), 0);
}

ValueTable SqliteDatabase::loadAll() const {
  ValueTable table;
  const Statement select = prepare("SELECT key, value FROM kv");
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    if (auto value = columnValue(select.get(), 1)) table.set(columnText(select.get(), 0), std::move(*value));
  }
  if (code != SQLITE_DONE) fail("cannot read", code);
  return table;
}

void SqliteDatabase::begin() {
  if (const int code = transaction_.begin(); code != SQLITE_DONE) fail("cannot begin", code);
}

void SqliteDatabase::put(std::string_view key, const StoredValue& value) {
  sqlite3_stmt* statement = put_.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const int* integer = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 2, *integer);
  } else if (const double* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, 2, *real);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  step(statement, "cannot write");
}

void SqliteDatabase::keepDamaged(std::string_view key, std::string_view text) {
  // Made on first use, inside the transaction: opening a save never writes to
  // it, so a locked or read-only save still opens and is played from memory.
  if (!keep_) {
    execute("CREATE TABLE IF NOT EXISTS damaged(key TEXT NOT NULL, value TEXT NOT NULL, \"when\" TEXT NOT NULL)");
    keep_ = prepare("INSERT INTO damaged(key, value, \"when\") VALUES(?1, ?2, datetime('now'))");
  }
  sqlite3_stmt* statement = keep_.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  step(statement, "cannot keep a damaged entry");
}

void SqliteDatabase::commit() {
  if (const int code = transaction_.commit(); code != SQLITE_DONE) fail("cannot commit", code);
}

void SqliteDatabase::rollback() noexcept {
  transaction_.rollback();
  // The damaged table may have gone with the transaction that made it.
  keep_.reset();
}

void SqliteDatabase::execute(const char* sql) {
  const int code = sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) fail(sql, code);
}

bool SqliteDatabase::checkTableShape() {
  // A view or a virtual table of that name would run the file's own query at every read.
  const Statement kind = prepare("SELECT type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL%' FROM sqlite_schema WHERE name = 'kv'");
  const int found = sqlite3_step(kind.get());
  if (found == SQLITE_ROW && sqlite3_column_int(kind.get(), 0) == 0) throw SqliteError("kv is not a plain table", true);
  if (found != SQLITE_ROW && found != SQLITE_DONE) fail("cannot inspect", found);
  const Statement columns = prepare("SELECT name, type, pk FROM pragma_table_info('kv')");
  int count = 0;
  bool keyOk = false;
  bool valueOk = false;
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
    const std::string name(columnText(columns.get(), 0));
    const std::string type(columnText(columns.get(), 1));
    const bool primary = sqlite3_column_int(columns.get(), 2) != 0;
    if (count == 0) keyOk = name == "key" && strcasecmp(type.c_str(), "TEXT") == 0 && primary;
    if (count == 1) valueOk = name == "value" && !primary;
    ++count;
  }
  if (code != SQLITE_DONE) fail("cannot inspect", code);
  const bool fresh = count == 0;  // the table is created right after
  if (!fresh && (count != 2 || !keyOk || !valueOk)) throw SqliteError("table kv has the wrong shape", true);
  return !fresh;
}

void SqliteDatabase::checkIntegrity(Check depth) {
  const Statement check = prepare(depth == Check::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check");
  const int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) fail("cannot check", code);
  if (const std::string_view verdict = columnText(check.get(), 0); verdict != "ok") {
    // A page the check could not read for an I/O error says nothing about the
    // file: it is left alone, like a file that cannot be opened, not moved aside.
    const int unreadable = pageErrorCode(verdict);
    const bool io = (unreadable & 0xff) == SQLITE_IOERR || unreadable == SQLITE_NOMEM;
    throw SqliteError("integrity check failed: " + std::string(verdict), !io, unreadable);
  }
}

SqliteDatabase::Statement SqliteDatabase::prepare(const char* sql) const {
  Statement statement;
  if (const int code = prepareSqlite(connection_.get(), sql, statement); code != SQLITE_OK) fail("cannot prepare", code);
  return statement;
}

void SqliteDatabase::step(sqlite3_stmt* statement, const char* what) {
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (code != SQLITE_DONE && code != SQLITE_ROW) fail(what, code);
}

std::optional<std::string> SqliteDatabase::copyWholeLogBack() {
  const int code = sqlite3_wal_checkpoint_v2(connection_.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  if (code == SQLITE_OK) return std::nullopt;
  return std::string(sqlite3_errstr(code)) + " (" + sqlite3_errmsg(connection_.get()) + ")";
}

int SqliteDatabase::noteLogFrames(void* database, sqlite3*, const char*, int frames) {
  static_cast<SqliteDatabase*>(database)->logFrames_ = frames;
  return SQLITE_OK;
}

void SqliteDatabase::fail(const char* what, int code) const {
  throw SqliteError(std::string(what) + ": " + sqlite3_errstr(code) + " (" + sqlite3_errmsg(connection_.get()) + ")",
                    meansDamage(code), code);
}

}  // namespace platform
