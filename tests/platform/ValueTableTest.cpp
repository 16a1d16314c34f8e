/*
 * Sets and finds entries in a table from text keys to values that hold a number or a text. The
 * tests cover many entries with half of them replaced, keys that are nearly alike, and the
 * independence of copies.
 */
#include "platform/services/ValueTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::StoredValue;
using platform::ValueTable;

TEST(ValueTable, FindsEveryEntryAsLastSetAmongManyAndNothingElse) {
  ValueTable table;
  EXPECT_EQ(table.find("total_ball"), nullptr) << "an empty table";
  constexpr int kEntries = 1000;
  for (int entry = 0; entry < kEntries; ++entry) table.set("key_" + std::to_string(entry), entry);
  // Replaces every even entry's number with text, so a set over an existing key may change the
  // type, and the size stays at 1000.
  for (int entry = 0; entry < kEntries; entry += 2) table.set("key_" + std::to_string(entry), std::to_string(entry));
  EXPECT_EQ(table.size(), static_cast<std::size_t>(kEntries));
  for (int entry = 0; entry < kEntries; ++entry) {
    const StoredValue* value = table.find("key_" + std::to_string(entry));
    ASSERT_NE(value, nullptr) << entry;
    const StoredValue expected = entry % 2 == 0 ? StoredValue(std::to_string(entry)) : StoredValue(entry);
    EXPECT_EQ(*value, expected) << entry;
  }
  // Near misses: a bare prefix, one past the last entry, an extra zero, other case and a trailing
  // space.
  for (const char* missing : {"key_", "key_1000", "key_01", "", "KEY_1", "key_1 "}) {
    EXPECT_EQ(table.find(missing), nullptr) << '"' << missing << '"';
  }
}

TEST(ValueTable, KeysDifferingOnlyInLengthOrAfterAZeroByteAreApart) {
  ValueTable table;
  // The length is given because a plain literal would end at the zero byte and become "a".
  const std::string withZero("a\0b", 3);
  table.set("a", 1);
  table.set(withZero, 2);
  table.set("", 3);
  EXPECT_EQ(*table.find("a"), StoredValue(1));
  EXPECT_EQ(*table.find(withZero), StoredValue(2));
  EXPECT_EQ(*table.find(""), StoredValue(3));
  EXPECT_EQ(table.find(std::string("a\0c", 3)), nullptr);
  EXPECT_EQ(table.size(), 3u);
}

TEST(ValueTable, ACopyAndAMovedTableHoldTheSameEntries) {
  ValueTable table;
  for (int entry = 0; entry < 100; ++entry) table.set("row_level_" + std::to_string(entry), entry);
  ValueTable copy = table;
  // Changes the original after the copy was taken; the copy must still say 7.
  table.set("row_level_7", 70);
  const ValueTable moved = std::move(copy);
  EXPECT_EQ(moved.size(), 100u);
  EXPECT_EQ(*moved.find("row_level_7"), StoredValue(7));
  EXPECT_EQ(*moved.find("row_level_99"), StoredValue(99));
  EXPECT_EQ(*table.find("row_level_7"), StoredValue(70));
}

}  // namespace
