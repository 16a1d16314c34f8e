#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/SaveSchema.h"
#include "platform/services/ValueTable.h"

namespace platform {

// The verdict on a save file from elsewhere (a backup, a file to import).
struct SaveCheck {
  std::optional<ValueTable> values;  // its entries, when it is a sound save the game can play
  std::string problem;               // why it is not, otherwise
};

// Checks file without writing to it: a SQLite database that passes the full
// integrity check, with the table kv of a save, whose known entries read as
// their kinds.
SaveCheck checkSave(const std::filesystem::path& file, const SaveSchema& schema);

}  // namespace platform
