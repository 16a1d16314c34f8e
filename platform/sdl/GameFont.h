#pragma once

#include <memory>

#include "platform/sdl/DesktopOptions.h"
#include "platform/text/TtfTextShaper.h"

namespace platform {

// The text shaper on the game's font (--font, else GLACIMO_FONT, else the system's font for Traditional
// Chinese), opened at start; null, after one log line naming the file and the reason, when there is no
// such font or it cannot be used, for then the game could show none of its texts.
std::unique_ptr<TtfTextShaper> openGameFont(const DesktopOptions& options);

}  // namespace platform
