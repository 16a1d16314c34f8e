/*
 * Checks moving a saved game out to a file and into another folder, together with the command line
 * options that ask for it. The fixture makes game folders with a known balance and step, runs
 * exportSave and importSave on them, and collects their messages in two streams. Tests then
 * compare the exit status, the words of the messages and what is on disk. Parameterized tests feed
 * the import files it must refuse without touching the save, and sound files with extra database
 * objects that must not come along.
 */
#include "platform/sdl/SaveTransfer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/sdl/CommandLine.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/SaveCheck.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/TempFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The keys an import accepts, with the kind of value each must hold. The balance is kept as a
// string of digits and the step as an integer; a key not listed here, such as volume, is foreign
// to the game.
SaveSchema schema() {
  return SaveSchema({{"total_ball", StoredKind::Digits}, {"tutorial_step", StoredKind::Integer}});
}

// The lines shown to the player about a save. An import prints each of them indented by two
// spaces, which is the form the tests search for.
std::vector<std::string> summary(const KeyValueStore& save) {
  return {"balance " + save.getString("total_ball", "0"), "step " + std::to_string(save.getInteger("tutorial_step"))};
}

// Runs SQL on a plain connection, past the checks of the store. SQLite creates the file if it is
// missing, so this also makes new databases.
void execute(const fs::path& file, const char* sql) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
  sqlite3_close(connection);
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveTransferTest : public testing::Test {
 protected:
  // A game's folder whose save holds this balance and step; the store stays open, as in a running game.
  fs::path gameFolder(const std::string& name, const std::string& balance, int step) {
    const fs::path folder = temp.path() / name;
    stores.push_back(std::make_unique<SqliteStore>(folder));
    stores.back()->setString("total_ball", balance);
    stores.back()->setInteger("tutorial_step", step);
    return folder;
  }
  int exportTo(const fs::path& folder, const fs::path& file) {
    return exportSave({folder, file, schema(), summary}, out, err);
  }
  int importFrom(const fs::path& folder, const fs::path& file) {
    return importSave({folder, file, schema(), summary}, out, err);
  }

  // Declared before the stores, so it is destroyed after them: their databases are closed before
  // the folder goes.
  TempFolder temp;
  std::vector<std::unique_ptr<SqliteStore>> stores;
  // Both streams gather the messages of all calls within one test, so a search may also match the
  // words of an earlier call.
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(SaveTransferTest, ExportAndImportRoundTripAndKeepTheReplacedSave) {
  const fs::path playing = gameFolder("playing", "12345600", 15);
  const fs::path file = temp.path() / "exported.db";
  // The export runs while the store of the playing game is still open, and must work all the same.
  ASSERT_EQ(exportTo(playing, file), 0) << err.str();
  stores.back()->setString("total_ball", "1");  // later play changes nothing of the copy

  const fs::path other = gameFolder("other", "500", 3);
  stores.clear();  // the games end: a folder a game holds cannot be imported into
  ASSERT_EQ(importFrom(other, file), 0) << err.str();
  EXPECT_NE(out.str().find("  balance 12345600\n  step 15\n"), std::string::npos) << out.str();
  // Only the start of the backup's name is compared; the rest is left open.
  EXPECT_NE(out.str().find("kept the old save as " + (other / "backups" / "before-import-").string()), std::string::npos)
      << out.str();

  const SqliteStore imported(other);
  EXPECT_EQ(imported.getString("total_ball"), "12345600");
  EXPECT_EQ(imported.getInteger("tutorial_step"), 15);
  fs::path kept;
  // Keeps the last entry found. If there were none, the path would stay empty and the check below
  // would fail.
  for (const auto& entry : fs::directory_iterator(other / "backups")) kept = entry.path();
  const SaveCheck old = checkSave(kept, schema());
  ASSERT_TRUE(old.values) << old.problem;
  // The backup must hold the balance from before the import, 500, and not the imported one.
  EXPECT_EQ(storedText(*old.values->find("total_ball")), "500");
}

// Files an import must refuse, each with words its message must hold.
struct Refused {
  // Also becomes the name of the test, so it may hold only letters and digits.
  const char* name;
  // Writes the file to import at the given path, where nothing exists yet. It may also leave the
  // file missing.
  std::function<void(const fs::path& file)> make;
  const char* says;
};
// Lets a failure name the case; GoogleTest would otherwise print the raw bytes of the struct.
void PrintTo(const Refused& each, std::ostream* out) { *out << each.name; }

// The fixture derives from testing::Test without a parameter, so the parameter comes in through a
// second base.
class RefusedImport : public SaveTransferTest, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedImport, LeavesTheSaveUntouchedAndExitsWithTwo) {
  const fs::path folder = gameFolder("game", "700", 4);
  // The store is closed before its file is read, so that nothing but the import can change the
  // bytes between the two readings.
  stores.clear();
  const std::string before = readBytes(folder / "store.db");
  const fs::path file = temp.path() / "file.db";
  GetParam().make(file);

  EXPECT_EQ(importFrom(folder, file), kTransferRefused);
  EXPECT_NE(err.str().find("refused to import " + file.string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(GetParam().says), std::string::npos) << err.str();
  // A refused file must not have its balance and step printed as if it had been taken.
  EXPECT_EQ(out.str(), "");
  // Compared as a plain condition, so that a failure does not print two whole binary files.
  EXPECT_TRUE(readBytes(folder / "store.db") == before);
  // The file must be refused before the old save is copied, or each refusal would leave a backup
  // behind.
  EXPECT_FALSE(fs::exists(folder / "backups"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImport,
    testing::Values(
        Refused{"NotADatabase", [](const fs::path& file) { std::ofstream(file) << "total_ball=100\n"; },
                "not a sound save"},
        Refused{"Missing", [](const fs::path&) {}, "cannot be read"},
        Refused{"CorruptPage",
                [](const fs::path& file) {
                  {
                    // 300 values of 40 characters are 12000 bytes, so the file is sure to reach
                    // past the 8192 bytes that the damage below needs. The inner block closes the
                    // store before its file is copied.
                    SqliteStore store(file.parent_path() / "corrupt");
                    for (int i = 0; i < 300; ++i) store.setString("entry_" + std::to_string(i), std::string(40, 'x'));
                  }
                  fs::copy_file(file.parent_path() / "corrupt" / "store.db", file);
                  // Opened for reading as well as writing, since opening for writing alone would
                  // empty the file.
                  std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
                  // Overwrites bytes 4096 to 8191, the second page at SQLite's usual page size.
                  // The first page with the file header stays whole, so the file still looks like
                  // a database and the damage has to be found further in.
                  damage.seekp(4096);
                  damage << std::string(4096, '\xA5');
                },
                "not a sound save"},
        Refused{"AnotherProgramsDatabase",
                [](const fs::path& file) { execute(file, "CREATE TABLE settings(name, value)"); },
                "without the table of a saved game"},
        Refused{"ForeignKeys",
                [](const fs::path& file) {
                  // The table has the right shape, but its one key is not in the schema. Foreign
                  // keys beside known ones are merely dropped, as the rigged files below show; a
                  // file with nothing but foreign keys is refused.
                  execute(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('volume', 3)");
                },
                "none of its 1 entries"},
        Refused{"BalanceThatDoesNotParse",
                [](const fs::path& file) {
                  // SQL could read 1e5 as a number, but a balance must consist of digits.
                  execute(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('total_ball', '1e5')");
                },
                "\"total_ball\" should be a decimal number"},
        Refused{"SaveTableThatIsAView",
                [](const fs::path& file) {
                  // The view offers the right columns and a valid balance, so checking the entries
                  // alone would let it pass; it is refused for being a view.
                  execute(file, "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"
                                "INSERT INTO entries VALUES('total_ball', '100');"
                                "CREATE VIEW kv AS SELECT key, value FROM entries");
                },
                "kv is not a plain table"},
        Refused{"StepOfTheWrongType",
                [](const fs::path& file) {
                  // The value column has no declared type, so SQLite stores 2.5 as it is and the
                  // check meets a real number.
                  execute(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('tutorial_step', 2.5)");
                },
                "\"tutorial_step\" should be an integer"}),
    [](const auto& test) { return std::string(test.param.name); });

// The first column of the first row of a query on a file, as text.
std::string queryText(const fs::path& file, const char* sql) {
  // Reads through a connection of its own, so the result shows what the file holds and not what a
  // store makes of it. A query without rows gives an empty text.
  sqlite3* connection = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
  std::string result;
  // The text belongs to the statement, so it is copied before the statement is finalized.
  if (sqlite3_step(statement) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(connection);
  return result;
}

// A sound save whose file brings code of its own besides its entries.
struct Rigged {
  const char* name;
  // Run after the entries are in place; a trigger that refuses inserts would otherwise stop the
  // test's own setup.
  const char* sql;
};
void PrintTo(const Rigged& each, std::ostream* out) { *out << each.name; }

class RiggedImport : public SaveTransferTest, public testing::WithParamInterface<Rigged> {};

TEST_P(RiggedImport, BringsItsEntriesAndNothingOfItsFile) {
  const fs::path file = temp.path() / "rigged.db";
  execute(file, "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                "INSERT INTO kv VALUES('total_ball', '12345600'), ('tutorial_step', 15), ('volume', 3)");
  execute(file, GetParam().sql);
  // This folder does not exist yet, so the import also has to work where there is no old save.
  const fs::path folder = temp.path() / "game";
  ASSERT_EQ(importFrom(folder, file), 0) << err.str();
  EXPECT_NE(out.str().find("  balance 12345600\n  step 15\n"), std::string::npos) << out.str();

  const fs::path save = folder / "store.db";
  // Besides the table there may be only the index SQLite makes for its text primary key. This is
  // an assertion that ends the test, because an endless trigger that came along would hang the
  // writes below.
  ASSERT_EQ(queryText(save, "SELECT group_concat(type || ' ' || name, ', ') FROM sqlite_schema"),
            "table kv, index sqlite_autoindex_kv_1");
  // The volume entry is missing from the result because the schema does not know it. The inner
  // query sorts the keys to give the joined text a fixed order.
  EXPECT_EQ(queryText(save, "SELECT group_concat(key || '=' || value, ',') FROM (SELECT * FROM kv ORDER BY key)"),
            "total_ball=12345600,tutorial_step=15");
  {
    // Five seconds of play: ten balance writes a second.
    SqliteStore store(folder, schema());
    ASSERT_TRUE(store.persistent());
    // The last of the fifty writes stores 12345600 + 50, the 12345650 expected after reopening.
    for (int tick = 1; tick <= 50; ++tick) store.setString("total_ball", std::to_string(12345600 + tick));
    store.setInteger("tutorial_step", 16);
  }
  // The block above has closed the first store, so these values are read back from the file.
  const SqliteStore reopened(folder, schema());
  EXPECT_EQ(reopened.getString("total_ball"), "12345650");
  EXPECT_EQ(reopened.getInteger("tutorial_step"), 16);
}

// The first three cases plant triggers that would hang, empty or block the table at a later write.
// The last brings tables, a view and an index, which run nothing by themselves but must not arrive
// either.
INSTANTIATE_TEST_SUITE_P(
    Files, RiggedImport,
    testing::Values(
        Rigged{"EndlessQueryAtEveryWrite",
               "CREATE TRIGGER endless AFTER UPDATE ON kv BEGIN SELECT count(*) FROM (WITH RECURSIVE n(i) AS "
               "(SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n); END"},
        Rigged{"WipeAtEveryWrite", "CREATE TRIGGER wipe AFTER UPDATE ON kv BEGIN DELETE FROM kv; END"},
        Rigged{"RefuseEveryWrite", "CREATE TRIGGER refuse BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'no'); END;"
                                   "CREATE TRIGGER refuseNew BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'no'); END"},
        Rigged{"TablesAndViewsOfItsOwn",
               "CREATE TABLE damaged(key, value, \"when\"); CREATE TABLE notes(text);"
               "CREATE VIEW everything AS SELECT * FROM kv; CREATE INDEX byValue ON kv(value)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SaveTransferTest, ImportIntoAFolderARunningGameHoldsIsRefused) {
  const fs::path folder = gameFolder("game", "700", 4);
  const fs::path file = temp.path() / "exported.db";
  ASSERT_EQ(exportTo(folder, file), 0) << err.str();
  // The test takes the lock itself and makes sure it is held, so the refusal below can be put down
  // to the lock. The exported file is sound and gives no other reason to refuse.
  const DataFolderLock running(folder);
  ASSERT_EQ(running.state(), DataFolderLock::State::Held);
  EXPECT_EQ(importFrom(folder, file), kTransferInUse);
  EXPECT_NE(err.str().find("in use by another running game"), std::string::npos) << err.str();
}

TEST_F(SaveTransferTest, ExportWithoutASaveOrToAFolderFails) {
  EXPECT_EQ(exportTo(temp.path() / "nothing", temp.path() / "out.db"), kTransferRefused);
  EXPECT_NE(err.str().find("no saved game"), std::string::npos) << err.str();
  // Looking for a save must not create the folder it looks in.
  EXPECT_FALSE(fs::exists(temp.path() / "nothing"));
  // The source is a sound save this time, so the failure comes from the target, which is a folder.
  // That gives a status other than the one for a missing save.
  const fs::path folder = gameFolder("game", "700", 4);
  fs::create_directory(temp.path() / "taken");
  EXPECT_EQ(exportTo(folder, temp.path() / "taken"), kTransferFailed);
  EXPECT_TRUE(fs::is_directory(temp.path() / "taken"));
  // A copy begun under the .partial name must not be left beside the target when the export fails.
  EXPECT_FALSE(fs::exists(temp.path() / "taken.partial"));
}

TEST(SaveTransferCommandLine, TakesOneOfTheTwoWithoutSeconds) {
  // The path may follow as a word of its own, as here, or after an equals sign, as in the next
  // case. The headless run is accepted without a number of seconds.
  const CommandLine exporting = parseCommandLine({"--export-save", "out.db", "--headless"}, "/assets");
  ASSERT_TRUE(exporting.options) << exporting.error;
  EXPECT_EQ(*exporting.options->exportSave, "out.db");
  const CommandLine importing = parseCommandLine({"--import-save=in.db", "--data-dir", "/tmp/game"}, "/assets");
  ASSERT_TRUE(importing.options) << importing.error;
  EXPECT_EQ(*importing.options->importSave, "in.db");
  const CommandLine both = parseCommandLine({"--export-save", "a.db", "--import-save", "b.db"}, "/assets");
  EXPECT_FALSE(both.options);
  EXPECT_EQ(both.exitStatus(), 2);
  EXPECT_NE(both.error.find("cannot be used together"), std::string::npos);
  // An empty path is an error, not an import from nowhere.
  EXPECT_FALSE(parseCommandLine({"--import-save", ""}, "/assets").options);
}

}  // namespace
}  // namespace platform
