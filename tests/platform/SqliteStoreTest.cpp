/*
 * Runs SqliteStore against real files in a temporary folder and checks what it writes, what it
 * makes of odd or damaged entries, and how a run goes on when the file cannot be written. Tests
 * mostly seed, lock or inspect store.db through RawDatabase, a connection of their own, while
 * LogCapture shows what was logged. The inner scopes matter: closing a store or connection at the
 * brace decides what the next one finds in the file. Other tests cover moveDamagedAside and
 * defaultDataFolder, and parameterised fixtures run one body over several damages, disks, folders
 * and environments.
 */
#include "platform/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/store/DamagedFile.h"
#include "platform/store/DataFolder.h"
#include "tests/platform/FailingVfs.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

namespace {

using platform::SqliteStore;
namespace fs = std::filesystem;

// A second, plain connection to a save file, as a player's sqlite3 shell would open it.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) {
    // sqlite3_open creates a missing file, which the tests that seed store.db before any store
    // exists rely on.
    EXPECT_EQ(sqlite3_open(file.c_str(), &connection_), SQLITE_OK);
  }
  // sqlite3_close refuses while a statement is still open, so queryText has to finalize its own
  // before it returns.
  ~RawDatabase() { sqlite3_close(connection_); }
  // A copy would close the same connection twice.
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void execute(const char* sql) {
    // sqlite3_exec runs a whole string of statements and stops at the first error, so one call can
    // create a table and fill it.
    EXPECT_EQ(sqlite3_exec(connection_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection_);
  }
  // The first column of the first row, as text.
  std::string queryText(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // If the SQL does not compile, statement stays null; stepping it then yields no row and
    // finalizing it does nothing, so the caller gets an empty string besides the failed
    // expectation.
    EXPECT_EQ(sqlite3_prepare_v2(connection_, sql, -1, &statement, nullptr), SQLITE_OK);
    std::string result;
    // The text belongs to the statement and is gone once that is finalized, hence the copy into
    // result first. The query must not select NULL, which would come back as a null pointer.
    if (sqlite3_step(statement) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* connection_ = nullptr;
};

std::string readBytes(const fs::path& file) {
  // A file that cannot be opened reads as an empty string, not as an error.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file when
  // the function returns. Existing content is replaced.
  std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  // Looks at the folder itself, not at subfolders, and in no particular order, so callers must not
  // rely on which match comes first.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

TEST(SqliteStore, CreatesItsFolderAndKeepsPlainSqliteTypes) {
  TempFolder temp;
  // Neither of the two levels exists yet, so the store has to create both.
  const fs::path folder = temp.path() / "nested" / "glacimo";
  {
    SqliteStore store(folder);
    EXPECT_TRUE(store.persistent());
    store.setString("total_ball", "12345");
    store.setInteger("tutorial_step", 3);
    store.setBool("mech_error", true);
  }
  RawDatabase raw(folder / "store.db");
  // typeof gives the type SQLite stored, not the one it was asked for: digits set as a string must
  // stay text, while a bool becomes the integer 1.
  EXPECT_EQ(raw.queryText("SELECT typeof(value) || ':' || value FROM kv WHERE key = 'total_ball'"), "text:12345");
  EXPECT_EQ(raw.queryText("SELECT typeof(value) || ':' || value FROM kv WHERE key = 'tutorial_step'"), "integer:3");
  EXPECT_EQ(raw.queryText("SELECT typeof(value) || ':' || value FROM kv WHERE key = 'mech_error'"), "integer:1");
  // WAL mode is recorded in the file itself, so this connection reports it without having asked
  // for it.
  EXPECT_EQ(raw.queryText("PRAGMA journal_mode"), "wal");
}

TEST(SqliteStore, ReadsEntriesEditedByHand) {
  TempFolder temp;
  {
    RawDatabase raw(temp.path() / "store.db");
    // The value column has no declared type, so SQLite keeps each literal as written: 15.0 stays a
    // real, '4' stays text and X'3132' stays a blob.
    raw.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                "INSERT INTO kv VALUES('huge', 3000000000), ('nothing', NULL), ('fraction', 1.5), ('step', '4'),"
                "('real_step', 15.0), ('real_flag', 1.0), ('real_off', 0.0), ('word_flag', 'true'),"
                "('real_balance', 1200.0), ('huge_real', 1e20), ('bytes', X'3132');");
  }
  LogCapture log;
  SqliteStore store(temp.path());
  // Opening the file is silent even with such entries in it; the check has to come before the
  // reads below.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(store.getString("huge"), "3000000000");  // beyond int: kept as its text
  EXPECT_EQ(store.getInteger("huge", -1), INT_MAX);  // and read as a level no table lists
  EXPECT_EQ(store.getString("nothing", "default"), "default");
  EXPECT_EQ(store.getString("fraction"), "1.5");
  // 1.5 is no whole number, so the caller's default comes back, while the string read above still
  // shows the entry as it is. A real without a fraction, such as 15.0, does count as an integer.
  EXPECT_EQ(store.getInteger("fraction", -1), -1);
  EXPECT_EQ(store.getInteger("step"), 4);
  EXPECT_EQ(store.getInteger("real_step"), 15);
  EXPECT_TRUE(store.getBool("real_flag"));
  // The default is true here, so false can only have come from the stored 0.0.
  EXPECT_FALSE(store.getBool("real_off", true));
  EXPECT_TRUE(store.getBool("word_flag"));
  // A whole real is given without its fraction, so the text reads like a balance the game wrote
  // itself.
  EXPECT_EQ(store.getString("real_balance"), "1200");
  EXPECT_EQ(store.getInteger("huge_real"), INT_MAX);
  // The blob's two bytes, 0x31 and 0x32, are the characters "12", and they are read as that text.
  EXPECT_EQ(store.getInteger("bytes"), 12);
}

TEST(SqliteStore, KeepsAnUnreadableEntryInTheDamagedTableBeforeTheFirstSetReplacesIt) {
  TempFolder temp;
  {
    RawDatabase raw(temp.path() / "store.db");
    raw.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                "INSERT INTO kv VALUES('total_ball', ' 1200'), ('tutorial_step', 'abc'), ('mech_error', 'maybe'),"
                "('fix_mach', 2.5), ('total_birth', '-500');");
  }
  LogCapture log;
  {
    SqliteStore store(temp.path());
    EXPECT_EQ(store.getInteger("tutorial_step"), 0);
    EXPECT_FALSE(store.getBool("mech_error"));
    EXPECT_EQ(store.getInteger("fix_mach"), 0);
    // The result is true the first time a key is noted and false after that, so a caller can tell
    // whether it has met this entry before.
    EXPECT_TRUE(store.noteUnreadable("total_ball"));  // as the balance's reader does
    EXPECT_FALSE(store.noteUnreadable("total_ball"));
    EXPECT_EQ(log.lines().size(), 3u);

    // The first two replacements happen inside a transaction and the one of fix_mach outside it,
    // so the old values must be kept on both paths.
    store.beginTransaction();
    store.setString("total_ball", "100");
    store.setInteger("tutorial_step", 1);
    store.setInteger("tutorial_step", 2);  // kept once, with the first set
    store.commitTransaction();
    store.setInteger("fix_mach", 3);
    store.setString("total_birth", "7");  // never read as unreadable: nothing to keep
    store.setString("total_ball", "200");
  }
  RawDatabase raw(temp.path() / "store.db");
  // Rows come in the order the old values were kept, which is the order of the first sets:
  // total_ball, tutorial_step, then fix_mach. mech_error is missing because it was not set,
  // total_birth because nobody found it unreadable.
  EXPECT_EQ(raw.queryText("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM damaged ORDER BY rowid)"),
            "total_ball= 1200,tutorial_step=abc,fix_mach=2.5");
  // The column name needs its quotes because WHEN is an SQL keyword.
  EXPECT_TRUE(std::regex_match(raw.queryText("SELECT \"when\" FROM damaged LIMIT 1"),
                               std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
  EXPECT_EQ(raw.queryText("SELECT value FROM kv WHERE key = 'mech_error'"), "maybe");  // read, never replaced
  const std::vector<std::string> lines = log.lines();
  // Counts the lines about keeping a value and leaves out those logged when the entries were read.
  // Three keys were replaced, so three lines, although tutorial_step and total_ball were set
  // twice.
  const auto kept = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("kept the unreadable value") != std::string::npos && line.find("damaged") != std::string::npos;
  });
  EXPECT_EQ(kept, 3);
}

TEST(SqliteStore, AnUnreadableEntryWhoseReplacementCannotBeSavedIsKeptWithTheNextSave) {
  TempFolder temp;
  {
    RawDatabase raw(temp.path() / "store.db");
    raw.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('tutorial_step', '1x');");
  }
  {
    SqliteStore store(temp.path());
    EXPECT_EQ(store.getInteger("tutorial_step"), 0);
    {
      RawDatabase other(temp.path() / "store.db");
      // The lock makes the next set fail after the entry was found unreadable. The store must then
      // remember both the new value 1 and that the old text '1x' has still to be kept.
      other.execute("BEGIN EXCLUSIVE");
      store.setInteger("tutorial_step", 1);
      other.execute("ROLLBACK");
    }
    // A set of another key is enough to bring the file up to date with what failed before.
    store.setInteger("fix_mach", 1);
  }
  RawDatabase raw(temp.path() / "store.db");
  EXPECT_EQ(raw.queryText("SELECT key || '=' || value FROM damaged"), "tutorial_step=1x");
  // Exactly one row: the failed attempt must not leave a second copy behind.
  EXPECT_EQ(raw.queryText("SELECT count(*) FROM damaged"), "1");
  EXPECT_EQ(raw.queryText("SELECT value FROM kv WHERE key = 'tutorial_step'"), "1");
}

// Ways a save file can be damaged; each leaves a damaged store.db on disk.
struct Damage {
  const char* name;
  // Gets the path of a store.db that does not exist yet, in a folder that does.
  std::function<void(const fs::path& file)> make;
};
// GoogleTest finds this overload by its name and prints the case's name with it instead of the
// object's raw bytes.
void PrintTo(const Damage& each, std::ostream* out) { *out << each.name; }

class DamagedSaveFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSaveFile, IsMovedAsideAndAFreshStoreBegins) {
  TempFolder temp;
  const fs::path file = temp.path() / "store.db";
  GetParam().make(file);
  // Taken before the store opens the file, for comparison with the moved one below.
  const std::string damagedBytes = readBytes(file);

  // Starts after the damage is done, because one of the damages uses a SqliteStore itself and its
  // lines must not count here.
  LogCapture log;
  {
    SqliteStore store(temp.path());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.getString("total_ball", "0"), "0");
    store.setString("total_ball", "100");
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];

  const auto moved = filesStartingWith(temp.path(), "store.db.damaged-");
  // The prefix also matches companions such as a moved -wal file. The pattern must fit the whole
  // name, so it picks the main file, whose name ends after eight digits, a dash and six digits.
  const std::regex movedName(R"(store\.db\.damaged-\d{8}-\d{6})");
  const auto main = std::find_if(moved.begin(), moved.end(), [&](const fs::path& path) {
    return std::regex_match(path.filename().string(), movedName);
  });
  ASSERT_NE(main, moved.end());
  // Compared inside EXPECT_TRUE so that a failure prints the message and not kilobytes of binary
  // data.
  EXPECT_TRUE(readBytes(*main) == damagedBytes) << "the moved file is not the damaged one, byte for byte";

  // The fresh store has to be an ordinary save: it opens with the new balance and without another
  // log line.
  SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getString("total_ball"), "100");
  EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedSaveFile,
    testing::Values(
        Damage{"GarbageBytes",
               [](const fs::path& file) {
                 std::string garbage;
                 // A fixed pattern, so each run sees the same bytes: 13 for i = 0, then 7932 % 251
                 // = 151 for i = 1. The file does not begin with the header SQLite looks for.
                 for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
                 writeBytes(file, garbage);
               }},
        Damage{"WrongTableShape",
               [](const fs::path& file) {
                 RawDatabase raw(file);
                 // A sound SQLite file that opens without error, but its kv has neither a key nor
                 // a value column, so the store must look at the table and not just at the file.
                 raw.execute("CREATE TABLE kv(name, data, extra); INSERT INTO kv VALUES('a', 'b', 'c');");
               }},
        Damage{"CorruptTablePage",
               [](const fs::path& file) {
                 {
                   // The scope closes the store before the file is overwritten. 300 entries of 40
                   // characters make the file longer than the 8192 bytes the damage reaches to.
                   SqliteStore store(file.parent_path());
                   for (int i = 0; i < 300; ++i) store.setString("entry_" + std::to_string(i), std::string(40, 'x'));
                 }
                 // Page 1 is the schema, page 2 the root of kv. Overwrite it, as a
                 // failing disk might.
                 std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
                 // Opening for both reading and writing keeps the existing content. Bytes 0 to
                 // 4095, with SQLite's header, stay as they were and 4096 to 8191 are replaced, so
                 // the file still passes for a database at first sight.
                 out.seekp(4096);
                 out << std::string(4096, '\xA5');
               }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MoveDamagedAside, TakesTheCompanionFilesAlongAndNeverOverwrites) {
  TempFolder temp;
  const fs::path file = temp.path() / "store.db";
  // The contents are mere labels, since moving does not depend on what is inside the files.
  const auto makeDamaged = [&] {
    writeBytes(file, "main");
    writeBytes(file.string() + "-wal", "wal");
    writeBytes(file.string() + "-shm", "shm");
  };
  makeDamaged();
  const auto first = platform::moveDamagedAside(file);
  makeDamaged();
  // The two moves follow at once and may fall into the same second, so a name made from the time
  // alone could be taken already.
  const auto second = platform::moveDamagedAside(file);
  // Both results are optional and are dereferenced below, so the test must stop here if either is
  // empty.
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  for (const fs::path& moved : {*first, *second}) {
    EXPECT_EQ(readBytes(moved), "main");
    // Companions take the moved file's new name plus their own suffix, which is how SQLite finds
    // the log that belongs to a database.
    EXPECT_EQ(readBytes(moved.string() + "-wal"), "wal");
    EXPECT_EQ(readBytes(moved.string() + "-shm"), "shm");
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  // An empty result tells the caller that no file was moved.
  EXPECT_FALSE(platform::moveDamagedAside(file).has_value());  // nothing left to move
}

TEST(SqliteStore, FailedSetStaysInMemoryAndIsWrittenWithTheNextSet) {
  TempFolder temp;
  const fs::path file = temp.path() / "store.db";
  LogCapture log;
  {
    SqliteStore store(temp.path());
    {
      // Another program holding the write lock makes every write fail, for
      // root as for anyone else.
      RawDatabase other(file);
      other.execute("BEGIN EXCLUSIVE");
      store.setInteger("fix_mach", 2);
      store.setString("total_ball", "500");
      // Reads must give the new values although the file still lacks them.
      EXPECT_EQ(store.getInteger("fix_mach"), 2);
      EXPECT_EQ(store.getString("total_ball"), "500");
      // Two sets failed but one line was logged, naming the first key. A game that sets often does
      // not fill the log while the lock lasts.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find("fix_mach"), std::string::npos) << log.lines()[0];
      other.execute("ROLLBACK");
    }
    // This set succeeds and takes the two waiting entries along, as the reopened store shows.
    store.setBool("mech_error", true);
    EXPECT_EQ(log.lines().size(), 2u);  // one more line: saving works again
  }
  SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getInteger("fix_mach"), 2);
  EXPECT_EQ(reopened.getString("total_ball"), "500");
  EXPECT_TRUE(reopened.getBool("mech_error"));
}

TEST(SqliteStore, AnOpenTransactionReachesTheFileOnlyWhole) {
  TempFolder temp;
  SqliteStore store(temp.path());
  store.setString("total_ball", "1000");
  RawDatabase reader(temp.path() / "store.db");
  // The inner query sorts the keys, so the joined text has a fixed order to compare with.
  const char* const keysInFile = "SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM kv ORDER BY key)";

  store.beginTransaction();
  store.setString("total_ball", "985");
  store.setInteger("row_level_0", 1);
  // The reader has a connection of its own and sees what is committed. The store's two sets are
  // still open, so neither the new balance nor row_level_0 may show.
  EXPECT_EQ(reader.queryText(keysInFile), "total_ball=1000");  // a kill here keeps the old balance
  store.setString("total_birth", "1");
  store.commitTransaction();
  EXPECT_EQ(reader.queryText(keysInFile), "row_level_0=1,total_ball=985,total_birth=1");
}

TEST(SqliteStore, ATransactionThatCannotBeWrittenIsWrittenWholeWithTheNextChange) {
  TempFolder temp;
  LogCapture log;
  {
    SqliteStore store(temp.path());
    {
      RawDatabase other(temp.path() / "store.db");
      other.execute("BEGIN EXCLUSIVE");
      store.beginTransaction();
      store.setString("total_ball", "985");
      store.setInteger("row_level_0", 1);
      store.commitTransaction();
      // One line for the commit as a whole, not one for each of the two sets in it.
      EXPECT_EQ(log.lines().size(), 1u);
      other.execute("ROLLBACK");
    }
    store.setInteger("tutorial_step", 5);
  }
  SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getString("total_ball"), "985");
  EXPECT_EQ(reopened.getInteger("row_level_0"), 1);
  EXPECT_EQ(reopened.getInteger("tutorial_step"), 5);
}

// A save as a game that ended left it: a balance of 123,456 balls, at tutorial step 15.
void writePlayedSave(const fs::path& folder) {
  // The store closes on return, which leaves the save in store.db alone, without a -wal file. The
  // byte comparison in the UnwritableDisk test builds on that.
  SqliteStore first(folder);
  first.setString("total_ball", "12345600");
  first.setInteger("tutorial_step", 15);
}

// That the store plays the save writePlayedSave made from memory, having said so in one line.
void expectPlayedFromMemory(const SqliteStore& store, const LogCapture& log) {
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.getString("total_ball"), "12345600");
  EXPECT_EQ(store.getInteger("tutorial_step"), 15);
  // A failed ASSERT leaves this helper, not the test that called it. It is needed because the next
  // lines index the first line.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("can be read but not written"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("progress of this run will not be saved"), std::string::npos) << log.lines()[0];
}

TEST(SqliteStore, ASaveLockedByAnotherProgramAtStartIsPlayedFromMemoryAndNeverWritten) {
  TempFolder temp;
  writePlayedSave(temp.path());
  LogCapture log;
  {
    RawDatabase other(temp.path() / "store.db");
    // The save is in WAL mode, where this lock shuts out other writers but not readers. The store
    // can therefore load the entries and still find that it cannot write.
    other.execute("BEGIN EXCLUSIVE");
    SqliteStore store(temp.path());
    expectPlayedFromMemory(store, log);
    store.setString("total_ball", "1");
    other.execute("ROLLBACK");
    store.setString("total_ball", "2");  // the lock is gone, but this run still writes nothing
    EXPECT_EQ(store.getString("total_ball"), "2");
    EXPECT_EQ(log.lines().size(), 1u);
  }
  SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getString("total_ball"), "12345600");
}

class UnwritableDisk : public testing::TestWithParam<FailingVfs::Disk> {};

TEST_P(UnwritableDisk, AtStartTheSaveIsPlayedFromMemoryAndNeverWritten) {
  TempFolder temp;
  writePlayedSave(temp.path());
  // With a -wal file present, part of the save could sit outside store.db and comparing that one
  // file would prove little.
  ASSERT_FALSE(fs::exists(temp.path() / "store.db-wal")) << "a game that ended leaves the file alone";
  const std::string before = readBytes(temp.path() / "store.db");
  LogCapture log;
  {
    // Set up after the save was written normally and before the store opens. Being declared first,
    // it is also destroyed after the store, so the store's closing still runs on the failing disk.
    FailingVfs disk;
    disk.actAs(GetParam());
    SqliteStore store(temp.path());
    expectPlayedFromMemory(store, log);
    store.setString("total_ball", "1");
    EXPECT_EQ(store.getString("total_ball"), "1");
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
  }
  EXPECT_TRUE(readBytes(temp.path() / "store.db") == before);
  const SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getString("total_ball"), "12345600");
}

INSTANTIATE_TEST_SUITE_P(Disks, UnwritableDisk,
                         testing::Values(FailingVfs::Disk::ReadOnlyMount, FailingVfs::Disk::Full),
                         [](const auto& test) {
                           return std::string(test.param == FailingVfs::Disk::Full ? "Full" : "ReadOnlyMount");
                         });

// A save as an earlier game made it: SQLite's default 4 096-byte pages, in
// WAL mode, with an entry the game had kept in the damaged table.
void writeSaveWithLargePages(const fs::path& file) {
  RawDatabase raw(file);
  raw.execute("PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
              "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
              "CREATE TABLE damaged(key TEXT NOT NULL, value TEXT NOT NULL, \"when\" TEXT NOT NULL);"
              "INSERT INTO kv VALUES('total_ball', '98765400'), ('tutorial_step', 15);"
              "INSERT INTO damaged VALUES('fix_mach', '2x', '2026-12-01 10:00:00');");
}

// file_size throws when there is no log, so this needs a store that is open and has written. The
// signed type lets two sizes be subtracted.
long long logBytes(const fs::path& folder) { return static_cast<long long>(fs::file_size(folder / "store.db-wal")); }

TEST(SqliteStore, RewritesASaveWithLargePagesSoASetWritesASmallFrameAndKeepsEveryEntry) {
  TempFolder temp;
  const fs::path file = temp.path() / "store.db";
  writeSaveWithLargePages(file);
  {
    LogCapture log;
    SqliteStore store(temp.path());
    // The message is evaluated when the check fails, and then there is a first line to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_EQ(store.getString("total_ball"), "98765400");
    EXPECT_EQ(store.getInteger("tutorial_step"), 15);
    // One set before measuring, so that the log's own header and whatever opening wrote are
    // already part of the starting size.
    store.setString("total_ball", "98765401");
    const long long before = logBytes(temp.path());
    // The values run from "9876542" to "98765411"; the last one is what the file must hold below.
    for (int set = 2; set <= 11; ++set) store.setString("total_ball", "987654" + std::to_string(set));
    // A frame is its page and a 24-byte header: ten sets wrote ten small frames, not ten of 4 KB.
    EXPECT_EQ(logBytes(temp.path()) - before, 10 * (1024 + 24));
  }
  RawDatabase raw(file);  // what an earlier game or the sqlite3 shell opens
  EXPECT_EQ(raw.queryText("PRAGMA page_size"), "1024");
  EXPECT_EQ(raw.queryText("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.queryText("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(raw.queryText("SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM kv ORDER BY key)"),
            "total_ball=98765411,tutorial_step=15");
  EXPECT_EQ(raw.queryText("SELECT key || '=' || value || '@' || \"when\" FROM damaged"),
            "fix_mach=2x@2026-12-01 10:00:00");
}

TEST(SqliteStore, ASaveAnotherProgramIsReadingKeepsItsLargePagesAndIsStillSaved) {
  TempFolder temp;
  const fs::path file = temp.path() / "store.db";
  writeSaveWithLargePages(file);
  LogCapture log;
  {
    RawDatabase reader(file);
    // BEGIN alone takes no lock. The SELECT after it starts the read, and the transaction keeps it
    // going until COMMIT, so the store meets an active reader when it opens.
    reader.execute("BEGIN");
    EXPECT_EQ(reader.queryText("SELECT count(*) FROM kv"), "2");
    SqliteStore store(temp.path());
    EXPECT_TRUE(store.persistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot rewrite"), std::string::npos) << log.lines()[0];
    // Failing to rewrite the pages must not turn into playing from memory: this set has to reach
    // the file.
    store.setString("total_ball", "98765401");
    reader.execute("COMMIT");
  }
  SqliteStore reopened(temp.path());  // rewritten now that nobody else reads it
  EXPECT_EQ(reopened.getString("total_ball"), "98765401");
  EXPECT_EQ(RawDatabase(file).queryText("PRAGMA page_size"), "1024");
  // Still the one line from before, so a rewrite that succeeds is not logged.
  EXPECT_EQ(log.lines().size(), 1u);
}

// Ways of making any save file impossible, which work even for root.
struct Unusable {
  const char* name;
  // Puts the obstacle into the temporary folder and returns the folder to hand to the store.
  std::function<fs::path(const fs::path& temp)> folder;
};
void PrintTo(const Unusable& each, std::ostream* out) { *out << each.name; }

class UnusableDataFolder : public testing::TestWithParam<Unusable> {};

TEST_P(UnusableDataFolder, KeepsTheRunInMemoryAfterOneLogLine) {
  TempFolder temp;
  const fs::path folder = GetParam().folder(temp.path());
  LogCapture log;
  SqliteStore store(folder);
  EXPECT_FALSE(store.persistent());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("will not be saved"), std::string::npos) << log.lines()[0];

  store.setString("total_ball", "100");
  store.setInteger("tutorial_step", 2);
  EXPECT_EQ(store.getString("total_ball"), "100");
  EXPECT_EQ(store.getInteger("tutorial_step"), 2);
  // The sets above went to memory without a line of their own; the one at the start covers the
  // whole run.
  EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Folders, UnusableDataFolder,
                         testing::Values(Unusable{"FolderPathRunsThroughAFile",
                                                  [](const fs::path& temp) {
                                                    // A folder cannot be created below a regular file,
                                                    // so the store does not even get as far as opening
                                                    // store.db.
                                                    writeBytes(temp / "file", "x");
                                                    return temp / "file" / "glacimo";
                                                  }},
                                         Unusable{"SaveFileNameIsTakenByAFolder",
                                                  [](const fs::path& temp) {
                                                    // The folder itself is fine here, but SQLite cannot
                                                    // open a directory as a database.
                                                    fs::create_directory(temp / "store.db");
                                                    return temp;
                                                  }}),
                         [](const auto& test) { return std::string(test.param.name); });

// Sets (or clears, when value is null) an environment variable for one scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer getenv returned. old_
    // stays empty for a variable that was not set, which differs from one set to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // Puts back the old value, or removes the variable if there was none. name_ is just a pointer,
  // so the name must outlive this object, as a literal does.
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, at the end of a different scope.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A null pointer means the variable is not set, "" that it is set but empty; the cases below
// expect both to be passed over.
struct FolderCase {
  const char* name;
  const char* chosen;
  const char* xdg;
  const char* home;
  const char* expected;
};
void PrintTo(const FolderCase& each, std::ostream* out) { *out << each.name; }

class DefaultDataFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(DefaultDataFolder, FollowsTheEnvironment) {
  const FolderCase& c = GetParam();
  // All three variables are set or cleared in each case, so nothing from the tester's own
  // environment can decide the result. They are restored when the test ends.
  ScopedEnvironment chosen("GLACIMO_DATA_DIR", c.chosen);
  ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
  ScopedEnvironment home("HOME", c.home);
  EXPECT_EQ(platform::defaultDataFolder(), fs::path(c.expected));
}

// The order is GLACIMO_DATA_DIR, then XDG_DATA_HOME, then HOME. The chosen folder is used as it
// stands, while "/xdg" gets "/glacimo" appended and "/home/p" gets "/.local/share/glacimo".
INSTANTIATE_TEST_SUITE_P(
    Environments, DefaultDataFolder,
    testing::Values(FolderCase{"ChosenFolderWins", "/saves/mine", "/xdg", "/home/p", "/saves/mine"},
                    FolderCase{"XdgDataHome", nullptr, "/xdg", "/home/p", "/xdg/glacimo"},
                    FolderCase{"EmptyChoiceIgnored", "", "/xdg", "/home/p", "/xdg/glacimo"},
                    FolderCase{"HomeFallback", nullptr, nullptr, "/home/p", "/home/p/.local/share/glacimo"},
                    FolderCase{"EmptyXdgIgnored", nullptr, "", "/home/p", "/home/p/.local/share/glacimo"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
