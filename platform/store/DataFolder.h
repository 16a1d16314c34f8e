#pragma once

#include <filesystem>

namespace platform {

// The folder that holds the game's saved state: $GLACIMO_DATA_DIR when set,
// else $XDG_DATA_HOME/glacimo, else ~/.local/share/glacimo (empty variables
// count as unset). The folder may not exist yet.
std::filesystem::path defaultDataFolder();

}  // namespace platform
