#pragma once

#include <string>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// Writes an ARGB8888 surface as an RGBA PNG file without a second whole copy
// of its pixels (SDL_image converts to R, G, B, A bytes first, which for a
// tall screen is tens of megabytes): the bytes are reordered in place while
// the file is written and put back after. Other layouts go through SDL_image
// as they are. False, with a log line, when the file cannot be written.
bool savePngInPlace(SDL_Surface& surface, const std::string& path);

}  // namespace platform
