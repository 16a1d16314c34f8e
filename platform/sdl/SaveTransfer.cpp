#include "platform/sdl/SaveTransfer.h"

#include <ctime>
#include <stdexcept>

#include "platform/services/TableStore.h"
#include "platform/store/DamagedFile.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/FreshSave.h"
#include "platform/store/SaveBackups.h"
#include "platform/store/SaveCheck.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStore.h"

namespace platform {

namespace {

// The entries of a checked file, read the way the game reads its save.
class LoadedSave final : public TableStore {
 public:
  // Fills the inherited table directly, so the summary reads these entries through the usual store
  // interface.
  explicit LoadedSave(ValueTable values) { table() = std::move(values); }

 private:
  // Does nothing, because these entries exist only to be read and belong to no file of their own.
  void save(const KeySet&) override {}
  void keepUnreadable(std::string_view, const std::string&) override {}
};

// Copies source to target, checked before it takes target's name.
void copyChecked(const std::filesystem::path& source, const std::filesystem::path& target, const SaveSchema& schema) {
  SqliteDatabase::copy(source, target, [&schema](const std::filesystem::path& copy) {
    const SaveCheck check = checkSave(copy, schema);
    // Throwing from the callback is what makes the copy fail; the message reaches the player
    // through the callers' catch.
    if (!check.values) throw std::runtime_error("the copy is not sound: " + check.problem);
  });
}

// Keeps the save about to be replaced; what to tell the player, or an error.
std::string keepOldSave(const std::filesystem::path& dataFolder) {
  const std::filesystem::path save = dataFolder / SqliteStore::FILE_NAME;
  std::error_code error;
  // An empty string means there was nothing to keep, and importSave then prints no line for it.
  if (!std::filesystem::exists(save, error)) return "";
  try {
    return "kept the old save as " + SaveBackups(dataFolder).keepBeforeImport(std::time(nullptr)).string();
  } catch (const std::runtime_error&) {
    // A save too damaged to copy is kept as it is, as the game keeps a damaged save.
    const auto moved = moveDamagedAside(save);
    // Rethrows the copy's error when moving fails too, so the import stops with the old save still
    // unreplaced.
    if (!moved) throw;
    return "the old save could not be copied; kept it as " + moved->string();
  }
}

}  // namespace

int exportSave(const SaveTransfer& transfer, std::ostream& out, std::ostream& err) {
  const std::filesystem::path save = transfer.dataFolder / SqliteStore::FILE_NAME;
  std::error_code error;
  // The error_code form returns false instead of throwing, so a missing save and an unreadable
  // path are both refused here.
  if (!std::filesystem::is_regular_file(save, error)) {
    err << "glacimo: there is no saved game in " << transfer.dataFolder.string() << " to export\n";
    return kTransferRefused;
  }
  try {
    copyChecked(save, transfer.file, transfer.schema);
  } catch (const std::runtime_error& failure) {
    err << "glacimo: cannot export the save in " << transfer.dataFolder.string() << " to " << transfer.file.string()
        << ": " << failure.what() << "\n";
    return kTransferFailed;
  }
  out << "exported the save in " << transfer.dataFolder.string() << " to " << transfer.file.string() << "\n";
  return 0;
}

int importSave(const SaveTransfer& transfer, std::ostream& out, std::ostream& err) {
  const DataFolderLock lock(transfer.dataFolder);
  if (lock.state() == DataFolderLock::State::InUse) {
    err << "glacimo: the save in " << transfer.dataFolder.string()
        << " is in use by another running game: close that game before importing\n";
    return kTransferInUse;
  }
  SaveCheck check = checkSave(transfer.file, transfer.schema);
  if (!check.values) {
    err << "glacimo: refused to import " << transfer.file.string() << ": " << check.problem
        << "; the saved game is left as it was\n";
    return kTransferRefused;
  }
  out << transfer.file.string() << " holds:\n";
  if (transfer.summary) {
    for (const std::string& line : transfer.summary(LoadedSave(*check.values))) out << "  " << line << "\n";
  }
  try {
    const std::string kept = keepOldSave(transfer.dataFolder);
    if (!kept.empty()) out << kept << "\n";
    // Only the entries come over, into a file the game makes: none of the file's own tables, triggers or views.
    writeFreshSave(*check.values, transfer.schema, transfer.dataFolder / SqliteStore::FILE_NAME);
  } catch (const std::runtime_error& failure) {
    err << "glacimo: cannot import " << transfer.file.string() << " into " << transfer.dataFolder.string() << ": "
        << failure.what() << "\n";
    return kTransferFailed;
  }
  out << "imported " << transfer.file.string() << " as the saved game in " << transfer.dataFolder.string() << "\n";
  return 0;
}

}  // namespace platform
