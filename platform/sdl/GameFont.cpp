/*
 * Chooses the font for the game's texts and opens it in a shaper, or logs why it cannot and
 * returns null.
 */
#include "platform/sdl/GameFont.h"

#include <cstdlib>

#include "platform/services/Log.h"

namespace platform {

namespace {

constexpr const char* kHowToChoose = "choose one with --font PATH[:FACE] or GLACIMO_FONT";

// Where the font came from, as the player set it.
const char* fontOrigin(const DesktopOptions& options) {
  // Serves the log message only, so this order must stay in step with the choice openGameFont()
  // makes. An empty GLACIMO_FONT counts as unset.
  if (options.font) return "--font";
  const char* setting = std::getenv("GLACIMO_FONT");
  return setting && *setting ? "GLACIMO_FONT" : "the system's font for Traditional Chinese";
}

}  // namespace

std::unique_ptr<TtfTextShaper> openGameFont(const DesktopOptions& options) {
  const std::optional<FontLocation> font = options.font ? options.font : findGameFont();
  if (!font) {
    log("font: no font for Traditional Chinese is installed. The game cannot show its texts without a font; install "
        "one (Debian's fonts-noto-cjk) or %s",
        kHowToChoose);
    return nullptr;
  }
  auto shaper = std::make_unique<TtfTextShaper>(*font);
  // The shaper reports a font it could not open here rather than by failing to construct, so it
  // must be asked before it is handed out.
  if (const auto problem = shaper->openProblem()) {
    log("font: \"%s\" (from %s) cannot be used: %s. The game cannot show its texts without a font; %s",
        font->path.c_str(), fontOrigin(options), problem->c_str(), kHowToChoose);
    return nullptr;
  }
  return shaper;
}

}  // namespace platform
