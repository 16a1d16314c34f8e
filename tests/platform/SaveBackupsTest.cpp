/*
 * Checks that saves are backed up, rotated and brought back when the store's file is damaged. Most
 * tests follow one path: write a balance through a store, make a backup with a chosen time,
 * overwrite store.db with junk, then open a store with the schema and see which balance it reads.
 * Opening is what triggers the restore, so a log capture is set up just before it to see which
 * backup was taken or passed over. The last test calls the check directly on hand-written
 * databases and compares the reasons it gives.
 */
#include "platform/store/SaveBackups.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/SaveCheck.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

namespace {

using platform::SaveBackups;
using platform::SqliteStore;
namespace fs = std::filesystem;

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
// 2026-01-01 00:00:00 UTC.
constexpr std::time_t kNewYear = 1767225600;

// The kinds that entries must read as when a file is checked. Keys outside this list are let
// through beside known ones, but a file with entries of which none is listed is refused.
platform::SaveSchema gameLikeSchema() {
  using platform::StoredKind;
  return platform::SaveSchema({{"total_ball", StoredKind::Digits},
                               {"tutorial_step", StoredKind::Integer},
                               {"mech_error", StoredKind::Flag},
                               {"first_record", StoredKind::Text}});
}

// Runs SQL on the file as it is: a new file starts as an empty database, while an existing backup
// is edited in place, which the spoiling cases use.
void writeSave(const fs::path& file, const char* sql) {
  sqlite3* connection = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
  sqlite3_close(connection);
}

// Replaces the whole file, since opening an ofstream this way truncates it.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A save with this balance, backed up at when; the backup's path.
fs::path backupWithBalance(const fs::path& folder, const std::string& balance, std::time_t when) {
  {
    // The block closes the store before the backup is made, so the copy is taken from a save
    // nobody has open.
    SqliteStore store(folder);
    store.setString("total_ball", balance);
  }
  return SaveBackups(folder).make(when);
}

void damageTheSave(const fs::path& folder) {
  // A write-ahead log left beside the file could still supply good pages in place of the damaged
  // ones, so it goes first. Removing a file that is not there is no error.
  for (const char* suffix : {"-wal", "-shm"}) fs::remove(folder / (std::string("store.db") + suffix));
  writeBytes(folder / "store.db", std::string(4096, '\x5A'));
}

bool logSays(const LogCapture& log, const std::string& words) {
  for (const std::string& line : log.lines()) {
    if (line.find(words) != std::string::npos) return true;
  }
  return false;
}

// Ages of backups in seconds and, at the same index, whether that backup stays.
struct Rotation {
  const char* name;
  std::vector<std::int64_t> ages;  // newest first
  std::vector<bool> kept;
};
void PrintTo(const Rotation& each, std::ostream* out) { *out << each.name; }

class BackupRotation : public testing::TestWithParam<Rotation> {};

TEST_P(BackupRotation, KeepsTheNewestSixWithTenMinuteHourAndDayOldOnes) {
  EXPECT_EQ(SaveBackups::keptByAge(GetParam().ages), GetParam().kept);
}

// The third list keeps six of eleven: 0, 1, 2 and 3 seconds, then 3 hours and 2 days, while the 2
// hour and 3 day old ones go. In the last list nothing lies between now and 8 days, so the newest
// five old ones fill the places and the 13 day old one goes. In the second, 2400 gives way so that
// 3000 can grow into the hour-old one.
INSTANTIATE_TEST_SUITE_P(
    Ages, BackupRotation,
    testing::Values(
        Rotation{"SixOrFewerAreAllKept", {0, 600, 1200}, {true, true, true}},
        Rotation{"SteadyPlayKeepsTheOldestUnderAnHourToAgeIntoTheHourOldOne",
                 {0, 600, 1200, 1800, 2400, 3000, 3600},
                 {true, true, true, true, false, true, true}},
        Rotation{"AnHourAndADayOldSurviveManyNewOnes",
                 {0, 1, 2, 3, 4, 5, 6, 2 * kHour, 3 * kHour, 2 * kDay, 3 * kDay},
                 {true, true, true, true, false, false, false, false, true, true, false}},
        Rotation{"LongBreakKeepsTheNewestOldOnes", {0, 8 * kDay, 9 * kDay, 10 * kDay, 11 * kDay, 12 * kDay, 13 * kDay},
                 {true, true, true, true, true, true, false}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SaveBackups, MakeCopiesTheSaveWhileItIsOpenAndRotatesToSix) {
  TempFolder temp;
  SqliteStore store(temp.path());
  store.setString("total_ball", "12300");
  // The store is still open and has just written the balance, so the copy must include what an
  // open connection has written. The name is the given time in UTC.
  const fs::path first = SaveBackups(temp.path()).make(kNewYear);
  EXPECT_EQ(first, temp.path() / "backups" / "store-20260101-000000.db");
  const platform::SaveCheck check = platform::checkSave(first, gameLikeSchema());
  // Without values the next line would dereference nothing, so this has to end the test and show
  // the reason.
  ASSERT_TRUE(check.values) << check.problem;
  EXPECT_EQ(platform::storedText(*check.values->find("total_ball")), "12300");

  // A leftover from a backup that was not finished; the loop over the folder at the end expects it
  // to be cleared away.
  writeBytes(temp.path() / "backups" / "store-20251231-235000.db.partial", "cut short when the game was killed");
  // Ten minutes of play apart, for a day: the store goes on writing between them.
  for (int round = 1; round <= 6 * 24; ++round) {
    store.setInteger("tutorial_step", round);
    SaveBackups(temp.path()).make(kNewYear + round * 10 * kMinute);
  }
  const auto backups = SaveBackups(temp.path()).newestFirst();
  ASSERT_EQ(backups.size(), SaveBackups::KEPT);
  EXPECT_EQ(backups.front().filename(), "store-20260102-000000.db");
  // This one is exactly a day old after the last round, so it holds the day-old place while 139 of
  // the 145 backups are gone.
  EXPECT_EQ(backups.back().filename(), "store-20260101-000000.db") << "the day-old one is kept";
  for (const auto& entry : fs::directory_iterator(temp.path() / "backups")) {
    EXPECT_EQ(entry.path().extension(), ".db") << "nothing else is left behind: " << entry.path();
  }
}

TEST(SaveBackups, ADamagedStoreWithGoodBackupsRestoresTheNewest) {
  TempFolder temp;
  backupWithBalance(temp.path(), "100", kNewYear);
  const fs::path newest = backupWithBalance(temp.path(), "200", kNewYear + kHour);
  damageTheSave(temp.path());

  // Set up before the store, so it hears the restore that happens in the constructor, and
  // destroyed after it, so the store's threads do not outlive the sink's target.
  LogCapture log;
  SqliteStore store(temp.path(), gameLikeSchema());
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.getString("total_ball"), "200");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("restored the backup " + newest.string()), std::string::npos) << log.lines()[0];
  // The damaged file is set aside under a new name, which the log line gives along with the backup
  // used.
  EXPECT_NE(log.lines()[0].find("store.db.damaged-"), std::string::npos) << log.lines()[0];
  store.setString("total_ball", "300");
  // Opened while the first store is still open, so the new balance must already have reached the
  // disk.
  SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getString("total_ball"), "300") << "the restored save is played on and written";
}

TEST(SaveBackups, ABackupPutInByHandComesBackAsItsEntriesOnly) {
  TempFolder temp;
  backupWithBalance(temp.path(), "100", kNewYear);
  const fs::path byHand = temp.path() / "backups" / "store-20260101-010000.db";
  // The trigger refuses updates to the table, so a restore that copied the file as it is would
  // make later saves fail. Taking over just the entries leaves the trigger and the extra table
  // behind.
  writeSave(byHand, "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                    "INSERT INTO kv VALUES('total_ball', '4200'), ('tutorial_step', 15);"
                    "CREATE TRIGGER refuse BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'no'); END;"
                    "CREATE TABLE notes(text)");
  damageTheSave(temp.path());

  LogCapture log;
  {
    SqliteStore store(temp.path(), gameLikeSchema());
    ASSERT_TRUE(logSays(log, "restored the backup " + byHand.string()));
    EXPECT_EQ(store.getString("total_ball"), "4200");
    // Both keys already exist in the backup, so these writes change existing entries, which is
    // what the trigger would have stopped.
    store.setString("total_ball", "4300");
    store.setInteger("tutorial_step", 16);
    EXPECT_FALSE(logSays(log, "cannot save"));
  }
  const SqliteStore reopened(temp.path());
  EXPECT_EQ(reopened.getString("total_ball"), "4300");
  EXPECT_EQ(reopened.getInteger("tutorial_step"), 16);
}

// The file clock may count from another epoch than the system clock, so the time is converted with
// from_sys and not by its raw count.
void setWrittenAt(const fs::path& file, std::time_t when) {
  fs::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

// When the sound backups named for next year were written, seconds from now.
struct FutureNames {
  const char* name;
  std::int64_t writtenFromNow;
};
void PrintTo(const FutureNames& each, std::ostream* out) { *out << each.name; }

class BackupsNamedInTheFuture : public testing::TestWithParam<FutureNames> {};

TEST_P(BackupsNamedInTheFuture, NeitherPushOutNorOutrankTheBackupMadeNow) {
  TempFolder temp;
  // The real time is needed here, as names and write times count as future by comparison with the
  // clock.
  const std::time_t now = std::time(nullptr);
  // A sound backup to copy from, so the future-named files would pass the check and can lose only
  // by their dates.
  const fs::path stale = backupWithBalance(temp.path(), "100", now - 2 * kHour);
  std::vector<fs::path> future;
  for (int day = 1; day <= 6; ++day) {
    // Gives store-20990101-000000.db to store-20990106-000000.db; the day is a single digit after
    // the fixed zero.
    future.push_back(temp.path() / "backups" / ("store-2099010" + std::to_string(day) + "-000000.db"));
    fs::copy_file(stale, future.back());
    setWrittenAt(future.back(), now + GetParam().writtenFromNow);
  }
  // That leaves six files with future names, enough to fill all the places, and the backup made
  // next is the seventh.
  fs::remove(stale);

  const fs::path made = backupWithBalance(temp.path(), "999900", now);
  EXPECT_TRUE(fs::exists(made)) << "the backup made at exit stays";
  const auto newest = SaveBackups(temp.path()).newestFirst();
  ASSERT_EQ(newest.size(), SaveBackups::KEPT);
  // It ranks first in both cases, even when the other files carry write times decades ahead of it.
  EXPECT_EQ(newest.front(), made);

  damageTheSave(temp.path());
  LogCapture log;
  SqliteStore store(temp.path(), gameLikeSchema());
  EXPECT_EQ(store.getString("total_ball"), "999900");
  EXPECT_TRUE(logSays(log, "restored the backup " + made.string()));
}

// 73 * 365 days puts the write times far in the future like the names; with the other case the
// files were written before the new backup and just their names are ahead.
INSTANTIATE_TEST_SUITE_P(Files, BackupsNamedInTheFuture,
                         testing::Values(FutureNames{"WrittenAnHourAgo", -kHour},
                                         FutureNames{"WrittenAsTheirNamesSay", 73 * 365 * kDay}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SaveBackups, AreOrderedByWhenTheyWereWrittenNotByTheirNames) {
  TempFolder temp;
  const fs::path older = backupWithBalance(temp.path(), "100", kNewYear + kHour);
  const fs::path newer = backupWithBalance(temp.path(), "200", kNewYear);
  // The names say the opposite: the older file is named 01:00 and the newer one 00:00 of the same
  // day.
  setWrittenAt(older, kNewYear - kDay);
  setWrittenAt(newer, kNewYear);
  EXPECT_EQ(SaveBackups(temp.path()).newestFirst(), (std::vector<fs::path>{newer, older}));
}

// Ways the newest backup can be unusable; each leaves the older, good one to restore.
struct BadBackup {
  const char* name;
  std::function<void(const fs::path& backup)> spoil;
};
void PrintTo(const BadBackup& each, std::ostream* out) { *out << each.name; }

class UnusableNewestBackup : public testing::TestWithParam<BadBackup> {};

TEST_P(UnusableNewestBackup, FallsBackToAnOlderOne) {
  TempFolder temp;
  backupWithBalance(temp.path(), "100", kNewYear);
  const fs::path newest = backupWithBalance(temp.path(), "200", kNewYear + kHour);
  GetParam().spoil(newest);
  damageTheSave(temp.path());

  LogCapture log;
  SqliteStore store(temp.path(), gameLikeSchema());
  EXPECT_EQ(store.getString("total_ball"), "100");
  // The log names the backup that was passed over, and the balance of 100 shows that the search
  // went on to the next one.
  EXPECT_TRUE(logSays(log, "passed over the backup " + newest.string()));
  EXPECT_TRUE(logSays(log, "restored the backup"));
  EXPECT_TRUE(fs::exists(newest)) << "a bad backup is left for the player to look at";
}

INSTANTIATE_TEST_SUITE_P(
    Spoils, UnusableNewestBackup,
    testing::Values(BadBackup{"GarbageBytes", [](const fs::path& file) { writeBytes(file, std::string(8192, '\x17')); }},
                    BadBackup{"CorruptPage",
                              [](const fs::path& file) {
                                // Opened for reading and writing together so that the rest of the
                                // file stays; opening for output alone would empty it.
                                std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
                                // The second page, at the page size the file's header gives (bytes 16 and 17).
                                char size[2];
                                out.seekg(16);
                                out.read(size, 2);
                                // The header stores the size with the high byte first: 0x10 and
                                // 0x00 give 4096. The casts keep bytes of 0x80 and above from
                                // turning negative.
                                const int pageSize = (static_cast<unsigned char>(size[0]) << 8) |
                                                     static_cast<unsigned char>(size[1]);
                                // The first page starts at offset 0, so the second starts one page
                                // size in. The header on the first page stays intact, and the
                                // damage shows when the pages behind it are read.
                                out.seekp(pageSize);
                                out << std::string(static_cast<size_t>(pageSize), '\xA5');
                              }},
                    BadBackup{"UnreadableBalance",
                              [](const fs::path& file) {
                                // The file is still a sound database; what rules it out is that
                                // the comma keeps the value from reading as digits.
                                writeSave(file, "UPDATE kv SET value = '12,300' WHERE key = 'total_ball'");
                              }},
                    BadBackup{"UnreadableStep",
                              [](const fs::path& file) {
                                // The backup was made from a store where the test set just the
                                // balance, so the step can be inserted as a new row.
                                writeSave(file, "INSERT INTO kv VALUES('tutorial_step', 'abc')");
                              }},
                    BadBackup{"NoSaveTable", [](const fs::path& file) { writeSave(file, "DROP TABLE kv"); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SaveBackups, WithoutAGoodBackupADamagedStoreStartsFresh) {
  TempFolder temp;
  const fs::path only = backupWithBalance(temp.path(), "100", kNewYear);
  writeBytes(only, "not a database");
  damageTheSave(temp.path());

  LogCapture log;
  SqliteStore store(temp.path(), gameLikeSchema());
  // A fresh store still counts as persistent: losing the old save does not turn saving off.
  EXPECT_TRUE(store.persistent());
  // The fallback comes back because the entry is missing; the 100 from before the damage is gone.
  EXPECT_EQ(store.getString("total_ball", "0"), "0");
  EXPECT_TRUE(logSays(log, "started a fresh store (no backup passed the check)"));
}

TEST(CheckSave, RefusesDamagedAndForeignFilesAndNamesTheEntry) {
  TempFolder temp;
  const fs::path file = temp.path() / "file.db";
  // Deletes the file left by the previous call first, as CREATE TABLE kv would fail on a database
  // that already has one.
  const auto verdict = [&](const char* sql) {
    fs::remove(file);
    writeSave(file, sql);
    return platform::checkSave(file, gameLikeSchema());
  };
  EXPECT_TRUE(verdict("CREATE TABLE kv(key TEXT PRIMARY KEY, value)").values) << "a fresh save";
  // Passes although the values are loosely written: leading zeros, 15.0 for an integer, the word
  // true for a flag, a number where text is kept, and a key the schema does not know.
  EXPECT_TRUE(verdict("CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                      "INSERT INTO kv VALUES('total_ball', '0012'), ('tutorial_step', 15.0), ('mech_error', 'true'),"
                      "('first_record', 7), ('later_key', 'x')")
                  .values);
  EXPECT_EQ(verdict("CREATE TABLE notes(text)").problem, "it is a database without the table of a saved game");
  // An empty table passes, but one whose entries are all unknown is taken for another program's.
  EXPECT_EQ(verdict("CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('theme', 'dark')").problem,
            "none of its 1 entries is one this game keeps");
  // 3000000000 is above 2147483647, the largest 32-bit signed integer, so it is refused although
  // it is a whole number.
  EXPECT_EQ(verdict("CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('tutorial_step', 3000000000)").problem,
            "\"tutorial_step\" should be an integer, not \"3000000000\"");
  EXPECT_EQ(verdict("CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('total_ball', '-5')").problem,
            "\"total_ball\" should be a decimal number, not \"-5\"");
  // The table has the right name but lacks the key and value columns.
  EXPECT_NE(verdict("CREATE TABLE kv(name, data)").problem.find("not a sound save"), std::string::npos);
  writeBytes(file, "plain text");
  EXPECT_NE(platform::checkSave(file, gameLikeSchema()).problem.find("not a sound save"), std::string::npos);
  EXPECT_NE(platform::checkSave(temp.path() / "missing.db", gameLikeSchema()).problem.find("cannot be read"),
            std::string::npos);
  // SQLite creates a missing file when opened with its default flags, so this makes sure that
  // checking a path leaves nothing behind.
  EXPECT_FALSE(fs::exists(temp.path() / "missing.db"));
}

}  // namespace
