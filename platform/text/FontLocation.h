#pragma once

#include <optional>
#include <string>

namespace platform {

// A font file and the face inside it (collections such as .ttc hold several).
struct FontLocation {
  std::string path;
  int faceIndex = 0;
};

// The font for the game's texts: the GLACIMO_FONT setting ("path" or
// "path:face"), else the system's font for Traditional Chinese.
std::optional<FontLocation> findGameFont();

}  // namespace platform
