#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TextShaper.h"
#include "platform/text/FontFaces.h"
#include "platform/text/FontLocation.h"

struct _TTF_Font;

namespace platform {

// Lays out and draws text with a TrueType font through SDL_ttf. It needs no
// window, so tests measure labels with the same font as the game.
class TtfTextShaper : public TextShaper {
 public:
  // Opens the font lazily; a font that cannot be opened measures every text as empty.
  explicit TtfTextShaper(FontLocation font);
  ~TtfTextShaper() override;

  // Opens the font now, without logging: nothing when texts can be drawn with it, else why not
  // (no such file, unreadable, not a font, no such face).
  std::optional<std::string> openProblem();

  Size measure(const TextBlock& block) override;
  std::shared_ptr<Texture> render(const TextBlock& block) override;

  // The lines a block breaks into (exposed for tests of wrapping).
  std::vector<std::string> wrapLines(const TextBlock& block);

 private:
  // Starts SDL_ttf once; false when it cannot start.
  bool startEngine();
  // A face of the font set to pixelSize; null (logged once) when it cannot be opened or sized.
  _TTF_Font* fontFor(float pixelSize);
  // text without the characters font has no glyph for (the first such logged once in the shaper's life), so a
  // text from elsewhere shows the rest instead of boxes.
  std::string shownPart(_TTF_Font* font, const std::string& text);
  // The width of line in pixels with font, the face fontFor gave last.
  int lineWidth(_TTF_Font* font, const std::string& line);

  FontLocation location_;
  bool ttfStarted_ = false;
  bool reportedFailure_ = false;
  bool reportedMissingGlyph_ = false;
  FontFaces faces_;
  // The pixel size of the face fontFor gave last; 0 when it gave none.
  int sizeInUse_ = 0;
  struct MeasuredLine {
    int pixelSize = 0;
    std::string line;
    int width = 0;
  };
  MeasuredLine lastMeasured_;
};

}  // namespace platform
