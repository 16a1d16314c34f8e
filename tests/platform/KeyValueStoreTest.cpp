/*
 * Runs one set of checks against two stores, MEMORY and SQLITE, each described by a StoreKind that
 * knows how to open it and how to tell whether a key was saved. KeyValueStoreContract holds a
 * store on a folder of its own and can reopen it halfway through a test, so the same expectations
 * cover values in memory and values read from the file. CrossTypeRule pairs both stores with a
 * table of entries and checks what the three getters make of each. To see what is committed while
 * a transaction is still open, inSaveFile looks into the database over a second connection.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/testing/MemoryStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

// The behaviour every KeyValueStore shares, run against the in-memory store
// and the saved store. The saved store is also reopened, so each check holds
// for values read back from the file.

namespace {

using platform::KeyValueStore;

struct StoreKind {
  const char* name;
  // Called again with the same folder to reopen a saved store; the memory kind ignores the folder.
  std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path&)> open;
  // False for a store whose entries live only in its object, which reopening would lose.
  bool saved;
  // Whether the entry of key has reached what the store saves (the file, or the memory store's last save).
  std::function<bool(KeyValueStore& store, const std::filesystem::path& folder, const char* key)> reachedSave;
};
void PrintTo(const StoreKind& each, std::ostream* out) { *out << each.name; }

class KeyValueStoreContract : public testing::TestWithParam<StoreKind> {
 protected:
  KeyValueStore& store() { return *store_; }

  bool reachedSave(const char* key) { return GetParam().reachedSave(*store_, folder_.path(), key); }

  // Drops the store and opens it again; the memory store keeps its object.
  void reopen() {
    if (!GetParam().saved) return;
    // The old store has to be gone before the new one opens the folder. The assignment alone would
    // call open first and destroy the old store only afterwards.
    store_.reset();
    store_ = GetParam().open(folder_.path());
  }

 private:
  // Declared before store_, whose initializer needs the path; members are destroyed in reverse
  // order, so the folder also outlives the store.
  TempFolder folder_;
  std::unique_ptr<KeyValueStore> store_ = GetParam().open(folder_.path());
};

TEST_P(KeyValueStoreContract, EmptyStoreGivesTheDefaults) {
  EXPECT_EQ(store().getString("total_ball"), "");
  EXPECT_EQ(store().getString("total_ball", "0"), "0");
  EXPECT_EQ(store().getInteger("tutorial_step"), 0);
  EXPECT_EQ(store().getInteger("tutorial_step", 7), 7);
  EXPECT_FALSE(store().getBool("mech_error"));
  EXPECT_TRUE(store().getBool("mech_error", true));
}

TEST_P(KeyValueStoreContract, EachTypeReadsBackWhatWasSet) {
  // Forty digits fit no built-in integer type, so a balance of this length survives only as text.
  const std::string longNumber(40, '9');
  store().setString("total_ball", longNumber);
  store().setString("first_record", "2026-12-22 21:05");
  store().setString("name", "黑白巧克力");
  // The quotes would end a string literal if the value were pasted into an SQL statement; it has
  // to come back unchanged.
  store().setString("quoted", "it's \"x\"'); DROP TABLE kv; --");
  // An entry set to empty text still exists, so the read below gives the empty text and not the
  // caller's default.
  store().setString("empty", "");
  store().setInteger("max", INT_MAX);
  store().setInteger("min", INT_MIN);
  store().setBool("on", true);
  store().setBool("off", false);
  store().setInteger("replaced", 5);
  // The last set wins even when it changes the type of the entry: the text replaces the 5.
  store().setString("replaced", "now text");

  // The first pass reads the store that was written to, the second reads after the reopen at the
  // end of the first.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
    EXPECT_EQ(store().getString("total_ball"), longNumber);
    EXPECT_EQ(store().getString("first_record"), "2026-12-22 21:05");
    EXPECT_EQ(store().getString("name"), "黑白巧克力");
    EXPECT_EQ(store().getString("quoted"), "it's \"x\"'); DROP TABLE kv; --");
    EXPECT_EQ(store().getString("empty", "default"), "");
    EXPECT_EQ(store().getInteger("max"), INT_MAX);
    EXPECT_EQ(store().getInteger("min"), INT_MIN);
    EXPECT_TRUE(store().getBool("on"));
    EXPECT_FALSE(store().getBool("off", true));
    EXPECT_EQ(store().getString("replaced"), "now text");
    reopen();
  }
}

// One entry written with one setter and read with all three getters.
// nullopt means "gives the caller's default".
struct CrossTypeCase {
  const char* name;
  std::function<void(KeyValueStore&)> write;
  // What getString gives, which is also the form numbers and flags take: 42 reads as "42" and true
  // as "1".
  std::string text;
  std::optional<int> integer;
  std::optional<bool> flag;
};
void PrintTo(const CrossTypeCase& each, std::ostream* out) { *out << each.name; }

class CrossTypeRule : public testing::TestWithParam<std::tuple<StoreKind, CrossTypeCase>> {};

// The lambda keeps its own copy of the value, because it runs in a test long after this call has
// returned.
std::function<void(KeyValueStore&)> text(std::string value) {
  return [value](KeyValueStore& store) { store.setString("entry", value); };
}
std::function<void(KeyValueStore&)> integer(int value) {
  return [value](KeyValueStore& store) { store.setInteger("entry", value); };
}
std::function<void(KeyValueStore&)> flag(bool value) {
  return [value](KeyValueStore& store) { store.setBool("entry", value); };
}

TEST_P(CrossTypeRule, FollowsTheDocumentedConversions) {
  const auto& [kind, c] = GetParam();
  TempFolder folder;
  auto store = kind.open(folder.path());
  c.write(*store);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "before reopening" : "after reopening");
    EXPECT_EQ(store->getString("entry", "default"), c.text);
    // Two different defaults tell "gives the default" from a converted value.
    EXPECT_EQ(store->getInteger("entry", -99), c.integer.value_or(-99));
    EXPECT_EQ(store->getInteger("entry", 99), c.integer.value_or(99));
    EXPECT_EQ(store->getBool("entry", false), c.flag.value_or(false));
    EXPECT_EQ(store->getBool("entry", true), c.flag.value_or(true));
    if (kind.saved) {
      // Closed first, so that two stores are never open on the folder at once.
      store.reset();
      store = kind.open(folder.path());
    }
  }
}

// Each bad entry is read in three frames, nine reads in all, and must log three lines: one for an
// entry, not one for a read. The capture starts after the reopen, so lines logged earlier are not
// counted.
TEST_P(KeyValueStoreContract, AnUnreadableEntryGivesTheDefaultWithOneLineUntilItIsSetAgain) {
  store().setString("tutorial_step", "abc");
  store().setString("mech_error", "maybe");
  store().setString("tool_level_14", "99999999999");
  reopen();
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(store().getInteger("tutorial_step", 4), 4);
    EXPECT_TRUE(store().getBool("mech_error", true));
    // A number too large is clamped, not replaced by the default: 99999999999 gives INT_MAX, where
    // a default would have given 0.
    EXPECT_EQ(store().getInteger("tool_level_14"), INT_MAX);
  }
  // Stops the test here on a wrong count, since the checks below index the lines.
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_NE(log.lines()[0].find("\"tutorial_step\" is not an integer (\"abc\"); reading it as 4"), std::string::npos)
      << log.lines()[0];
  EXPECT_NE(log.lines()[1].find("\"mech_error\" is not a flag (\"maybe\"); reading it as true"), std::string::npos)
      << log.lines()[1];
  EXPECT_NE(log.lines()[2].find("\"tool_level_14\" (99999999999) is beyond the integer range"), std::string::npos)
      << log.lines()[2];

  // Setting an entry allows its line to be logged again. The new value 88888888888 is read twice
  // below and must appear in one line only.
  store().setInteger("tool_level_14", 3);
  store().setString("tool_level_14", "88888888888");
  EXPECT_EQ(store().getInteger("tool_level_14"), INT_MAX);
  EXPECT_EQ(store().getInteger("tool_level_14"), INT_MAX);
  const std::vector<std::string> lines = log.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("88888888888") != std::string::npos; }),
            1);
}

TEST_P(KeyValueStoreContract, ATransactionIsSeenAtOnceAndSavedWholeWhenTheOutermostCloses) {
  store().beginTransaction();
  store().setString("total_ball", "900");
  store().beginTransaction();  // a locked operation calling another
  store().setInteger("row_level_0", 1);
  store().commitTransaction();
  EXPECT_EQ(store().getString("total_ball"), "900");  // getters see the open transaction
  EXPECT_EQ(store().getInteger("row_level_0"), 1);
  store().setString("total_birth", "10");
  store().commitTransaction();
  reopen();
  EXPECT_EQ(store().getString("total_ball"), "900");
  EXPECT_EQ(store().getInteger("row_level_0"), 1);
  EXPECT_EQ(store().getString("total_birth"), "10");
}

// Looks at what is saved while the outer transaction is still open, which reopening at the end
// could not show.
TEST_P(KeyValueStoreContract, NothingOfATransactionIsSavedAtAnInnerCommit) {
  store().beginTransaction();
  store().setString("total_ball", "900");
  store().beginTransaction();  // a locked operation calling another
  store().setInteger("row_level_0", 1);
  store().commitTransaction();
  EXPECT_FALSE(reachedSave("total_ball"));
  EXPECT_FALSE(reachedSave("row_level_0"));
  store().setString("total_birth", "10");
  EXPECT_FALSE(reachedSave("total_birth"));
  store().commitTransaction();
  // For the memory store reachedSave asks about the last save only, so finding all three keys
  // there proves that they were saved together.
  for (const char* key : {"total_ball", "row_level_0", "total_birth"}) EXPECT_TRUE(reachedSave(key)) << key;
}

// If a commit without a begin upset the nesting, the set after it could pass for part of an open
// transaction and stay unsaved. Only the saved store tests this fully, as reopen does nothing for
// the memory store.
TEST_P(KeyValueStoreContract, AStrayCommitIsIgnoredAndLaterSetsStillSave) {
  store().commitTransaction();
  store().setInteger("fix_mach", 2);
  reopen();
  EXPECT_EQ(store().getInteger("fix_mach"), 2);
}

// Read from the file over a connection of its own, which sees only what the store has committed.
bool inSaveFile(const std::filesystem::path& folder, const char* key) {
  sqlite3* connection = nullptr;
  const std::string file = (folder / platform::SqliteStore::FILE_NAME).string();
  bool found = false;
  // Opened read-only, so looking never creates the file. A failure to open or to prepare gives
  // false just as an absent key does, so a false means something only beside the true expected
  // after the outermost commit.
  if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT 1 FROM kv WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
      // SQLITE_STATIC makes SQLite use the caller's text without copying it, so key has to stay
      // valid until the statement is finalized below.
      sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
      found = sqlite3_step(statement) == SQLITE_ROW;
    }
    // Also reached when preparing failed; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
  }
  // SQLite wants the connection closed even after a failed open, and closing comes after
  // finalizing because an unfinished statement would keep it open.
  sqlite3_close(connection);
  return found;
}

// The cast to a reference throws if the store is not a MemoryStore, so a mismatched kind fails the
// test instead of reading as unsaved.
const StoreKind MEMORY{"Memory", [](const std::filesystem::path&) { return std::make_unique<platform::MemoryStore>(); },
                       false, [](KeyValueStore& store, const std::filesystem::path&, const char* key) {
                         return dynamic_cast<platform::MemoryStore&>(store).lastSavedKeys().contains(key);
                       }};
// Asks the file and not the store, whose getters would also show changes not yet committed.
const StoreKind SQLITE{
    "Sqlite", [](const std::filesystem::path& folder) { return std::make_unique<platform::SqliteStore>(folder); },
    true, [](KeyValueStore&, const std::filesystem::path& folder, const char* key) { return inSaveFile(folder, key); }};

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, testing::Values(MEMORY, SQLITE),
                         [](const auto& test) { return std::string(test.param.name); });

// Twenty-two entries on two stores make 44 tests. An integer must be the whole text, with at most
// a minus sign before it: "-7" is read, while "+1", " 1", "12ab" and "1.5" give the default.
// Numbers out of range are clamped, so "2147483648", one above INT_MAX, gives INT_MAX. A flag is
// true for any number but zero and also accepts the words true and false in any case, which are
// not integers.
INSTANTIATE_TEST_SUITE_P(
    Stores, CrossTypeRule,
    testing::Combine(testing::Values(MEMORY, SQLITE),
                     testing::Values(CrossTypeCase{"DecimalText", text("42"), "42", 42, true},
                                     CrossTypeCase{"ZeroText", text("0"), "0", 0, false},
                                     CrossTypeCase{"NegativeText", text("-7"), "-7", -7, true},
                                     CrossTypeCase{"UnixTimeText", text("1766437500"), "1766437500", 1766437500, true},
                                     CrossTypeCase{"WordText", text("abc"), "abc", std::nullopt, std::nullopt},
                                     CrossTypeCase{"EmptyText", text(""), "", std::nullopt, std::nullopt},
                                     CrossTypeCase{"PlusSign", text("+1"), "+1", std::nullopt, std::nullopt},
                                     CrossTypeCase{"LeadingSpace", text(" 1"), " 1", std::nullopt, std::nullopt},
                                     CrossTypeCase{"TrailingLetters", text("12ab"), "12ab", std::nullopt, std::nullopt},
                                     CrossTypeCase{"Fraction", text("1.5"), "1.5", std::nullopt, std::nullopt},
                                     CrossTypeCase{"TooLargeForInt", text("2147483648"), "2147483648", INT_MAX, true},
                                     CrossTypeCase{"FarBeyondInt", text("99999999999999999999"), "99999999999999999999",
                                                   INT_MAX, true},
                                     CrossTypeCase{"TooSmallForInt", text("-2147483649"), "-2147483649", INT_MIN, true},
                                     CrossTypeCase{"TrueWord", text("true"), "true", std::nullopt, true},
                                     CrossTypeCase{"FalseWordAnyCase", text("FALSE"), "FALSE", std::nullopt, false},
                                     CrossTypeCase{"WordStartingTrue", text("trueish"), "trueish", std::nullopt,
                                                   std::nullopt},
                                     CrossTypeCase{"FractionAsText", text("15.0"), "15.0", std::nullopt, std::nullopt},
                                     CrossTypeCase{"Integer", integer(42), "42", 42, true},
                                     CrossTypeCase{"NegativeInteger", integer(-3), "-3", -3, true},
                                     CrossTypeCase{"ZeroInteger", integer(0), "0", 0, false},
                                     CrossTypeCase{"FlagTrue", flag(true), "1", 1, true},
                                     CrossTypeCase{"FlagFalse", flag(false), "0", 0, false})),
    [](const auto& test) {
      // Joined with an underscore because GoogleTest allows only letters, digits and underscores
      // in a test name, as in Sqlite_PlusSign.
      return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
    });

}  // namespace
