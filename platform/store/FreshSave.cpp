#include "platform/store/FreshSave.h"

#include "platform/store/SqliteDatabase.h"

namespace platform {

void writeFreshSave(const ValueTable& values, const SaveSchema& schema, const std::filesystem::path& target) {
  SqliteDatabase::writeBeside(target, [&](const std::filesystem::path& partial) {
    SqliteDatabase fresh(partial);
    fresh.begin();
    for (const KnownEntry& entry : schema.entries()) {
      if (const StoredValue* value = values.find(entry.key)) fresh.put(entry.key, *value);
    }
    fresh.commit();
    // Closing the only connection copies the log into the file and removes it, so the file is whole alone.
  });
}

}  // namespace platform
