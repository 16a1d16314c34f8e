/*
 * Loads a save from the page as one JSON text and sends changes back as JSON batches. The
 * constructor parses the text into a local table, checks it against the schema, then either moves
 * it into the store's table or has the page set the stored entries aside. Later, keepUnreadable
 * queues old texts, and the next save sends them along with the changed keys. When the page has no
 * storage, persistent_ stays false and save returns at once.
 */
#include "platform/web/IndexedDbStore.h"

#include <emscripten.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/services/Log.h"

namespace platform {

namespace {

// The page's entries as JSON, malloc'd; "null" when the page could not open IndexedDB.
EM_JS(char*, glacimoStoreEntries, (), { return stringToNewUTF8(GlacimoPage.store.entriesJson()); });
// Sends one transaction: {"entries": {key: value}, "damaged": [[key, text]]}.
EM_JS(void, glacimoStoreWrite, (const char* batch), { GlacimoPage.store.write(UTF8ToString(batch)); });
// Moves every stored entry to "damaged", with the reason, in one transaction.
EM_JS(void, glacimoStoreSetAside, (const char* reason), { GlacimoPage.store.setAside(UTF8ToString(reason)); });

// The page's text comes from malloc, so it must go back through free; unique_ptr's default delete
// would not match.
struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

StoredValue fromNumber(double number) {
  // JSON does not tell int from double, so 3.0 becomes the int 3, while 2.5 and 3000000000 (above
  // INT_MAX) stay doubles. The range is tested before the cast, which would be undefined outside
  // it.
  if (std::floor(number) == number && number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
  return number;
}

void writeValue(rapidjson::Writer<rapidjson::StringBuffer>& writer, const StoredValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    writer.String(text->data(), static_cast<rapidjson::SizeType>(text->size()));
  } else if (const auto* integer = std::get_if<int>(&value)) {
    writer.Int(*integer);
  } else {
    writer.Double(std::get<double>(value));
  }
}

}  // namespace

bool readSaveEntries(std::string_view text, ValueTable& table) {
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  if (document.HasParseError() || !document.IsObject()) return false;
  bool whole = true;
  // Const members: rapidjson's mutable iterators compare ambiguously under C++20's reversed operators.
  for (const auto& member : std::as_const(document).GetObject()) {
    const std::string key(member.name.GetString(), member.name.GetStringLength());
    if (member.value.IsString()) {
      table.set(key, std::string(member.value.GetString(), member.value.GetStringLength()));
    } else if (member.value.IsNumber()) {
      table.set(key, fromNumber(member.value.GetDouble()));
    } else {
      // An entry of another kind is skipped and the rest are still read, so the caller can check
      // what did load.
      whole = false;
    }
  }
  return whole;
}

IndexedDbStore::IndexedDbStore(SaveSchema schema) {
  const std::unique_ptr<char, FreeDeleter> entries(glacimoStoreEntries());
  const std::string_view text = entries ? std::string_view(entries.get()) : std::string_view("null");
  if (text == "null") {
    log("store: the browser's storage cannot be opened; this game is played from memory and is not saved");
    return;
  }
  // Set before the save is judged: even when the old save is set aside, the new game is stored.
  persistent_ = true;
  // Filled apart from the store's own table, so a rejected save leaves that table untouched.
  ValueTable loaded;
  const bool read = readSaveEntries(text, loaded);
  std::vector<std::string> problems = schema.problems(loaded);
  if (!read) problems.insert(problems.begin(), "an entry is neither a text nor a number");
  if (problems.empty()) {
    table() = std::move(loaded);
    return;
  }
  // There is at least one problem here, so front() is valid; two are joined as "a; b".
  std::string reason = problems.front();
  for (std::size_t i = 1; i < problems.size(); ++i) reason += "; " + problems[i];
  log("store: the saved game cannot be played (%s); it is kept aside in the browser's storage and a new game starts",
      reason.c_str());
  glacimoStoreSetAside(reason.c_str());
}

void IndexedDbStore::save(const KeySet& keys) {
  if (!persistent_) return;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("entries");
  writer.StartObject();
  for (const std::string& key : keys) {
    const StoredValue* value = std::as_const(*this).table().find(key);
    // A key with no value in the table adds nothing to the batch.
    if (!value) continue;
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    writeValue(writer, *value);
  }
  writer.EndObject();
  writer.Key("damaged");
  writer.StartArray();
  for (const auto& [key, text] : unreadable_) {
    writer.StartArray();
    writer.String(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    writer.EndArray();
  }
  writer.EndArray();
  writer.EndObject();
  // The buffer already holds copies of these texts, so the queue can be emptied before the batch
  // is sent.
  unreadable_.clear();
  glacimoStoreWrite(buffer.GetString());
}

void IndexedDbStore::keepUnreadable(std::string_view key, const std::string& text) {
  unreadable_.emplace_back(std::string(key), text);
}

}  // namespace platform
