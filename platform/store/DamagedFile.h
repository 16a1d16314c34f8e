#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// Renames a damaged save file, with its -wal and -shm companions, to
// "<name>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... if taken) so the
// player's data is kept for inspection while a fresh file takes its place.
// Returns the new name of the main file, or nothing when it cannot be moved.
std::optional<std::filesystem::path> moveDamagedAside(const std::filesystem::path& file);

}  // namespace platform
