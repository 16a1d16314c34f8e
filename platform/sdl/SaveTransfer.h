#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"
#include "platform/services/SaveSchema.h"

namespace platform {

// What a save holds, as lines for the player (balance, rate and so on); the game says.
using SaveSummary = std::function<std::vector<std::string>(const KeyValueStore& save)>;

// Where a save is copied from or to, and what it must hold.
struct SaveTransfer {
  std::filesystem::path dataFolder;  // the folder of the game's store.db
  std::filesystem::path file;        // the exported or imported file
  SaveSchema schema;
  SaveSummary summary;
};

// Exit statuses of exportSave and importSave besides 0.
constexpr int kTransferFailed = 1;    // a file could not be read or written
constexpr int kTransferRefused = 2;   // no save to export, or a file that is not a sound save
constexpr int kTransferInUse = 3;     // a running game holds the data folder

// Writes a consistent copy of the save (taken while a game may be playing
// it), checked before it takes the file's name; the exit status, with a
// message on err when it is not 0.
int exportSave(const SaveTransfer& transfer, std::ostream& out, std::ostream& err);

// Checks the file (integrity, the save's table, known entries of the right
// kinds), prints its summary, then puts a new save holding its known entries
// (and nothing else of the file) in place of the save, keeping the old save
// in backups/ first. Refused without touching the save
// when the file fails the check or a running game holds the folder.
int importSave(const SaveTransfer& transfer, std::ostream& out, std::ostream& err);

}  // namespace platform
