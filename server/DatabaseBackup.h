#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace server {

// Copies the SQLite database source to target through SQLite's online
// backup: one consistent moment of it, while servers go on writing. The copy
// is made beside target and then takes its name, so target is whole or
// untouched. Why it failed, or nothing.
std::optional<std::string> backUpSqlite(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace server
