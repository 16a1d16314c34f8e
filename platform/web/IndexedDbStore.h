#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/SaveSchema.h"
#include "platform/services/TableStore.h"

namespace platform {

// The game's saved state in the browser: the page's IndexedDB database
// "glacimo", its object store "entries" holding each key's text or number.
// The page reads every entry before the game starts (page.js), and the store
// takes them from there. Every transaction of the game (a lone set is one)
// goes to IndexedDB as one transaction of its own, sent before the set
// returns: the browser commits them in order, each whole or not at all, so a
// reload or a closed tab at any moment leaves the save as of a whole change.
// A transaction the browser refuses is sent again with the next one.
//
// An entry the game could not read goes to the object store "damaged" with
// the set that replaces it; a save that is no save of this game (schema) is
// moved there whole, and the game starts afresh, with a log line. Without
// IndexedDB (storage blocked) the game plays from memory, logged once.
class IndexedDbStore final : public TableStore {
 public:
  // Takes the entries the page read; schema is what a save must hold to be played.
  explicit IndexedDbStore(SaveSchema schema = {});

  // Whether sets reach the browser's storage.
  bool persistent() const { return persistent_; }

 private:
  void save(const KeySet& keys) override;
  void keepUnreadable(std::string_view key, const std::string& text) override;

  bool persistent_ = false;
  // Unreadable entries (key, old text) that go to "damaged" with the next save.
  std::vector<std::pair<std::string, std::string>> unreadable_;
};

// The entries of a save as the page keeps them, a JSON object of texts and numbers, read into table;
// false, with table as far as it got, when text is no such object.
bool readSaveEntries(std::string_view text, ValueTable& table);

}  // namespace platform
