#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::filesystem::path defaultDataFolder() {
  if (const auto chosen = environment("GLACIMO_DATA_DIR"); !chosen.empty()) return std::filesystem::path(chosen);
  if (const auto xdg = environment("XDG_DATA_HOME"); !xdg.empty()) return std::filesystem::path(xdg) / "glacimo";
  // Without a home (some service accounts) the save goes next to where the game runs.
  const auto home = environment("HOME");
  return std::filesystem::path(home.empty() ? "." : home) / ".local" / "share" / "glacimo";
}

}  // namespace platform
