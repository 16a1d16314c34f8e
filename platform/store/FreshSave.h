#pragma once

#include <filesystem>

#include "platform/services/SaveSchema.h"
#include "platform/services/ValueTable.h"

namespace platform {

// Makes target a new save of the store's own making that holds the entries
// of values under the schema's keys, as they are, and nothing else: no table,
// trigger, view or other entry of the file they were read from comes along,
// so a file from elsewhere (an import, a backup put in by hand) cannot bring
// code that runs at the game's writes. target is replaced whole or not at
// all (SqliteDatabase::writeBeside). Throws SqliteError or
// std::filesystem::filesystem_error when it cannot.
void writeFreshSave(const ValueTable& values, const SaveSchema& schema, const std::filesystem::path& target);

}  // namespace platform
