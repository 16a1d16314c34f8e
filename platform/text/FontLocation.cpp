/*
 * Chooses the game's font: a non-empty environment setting wins and is not checked against the
 * disk, otherwise fontconfig is asked once and its answer, even an empty one, is kept for the life
 * of the process.
 */
#include "platform/text/FontLocation.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {

std::optional<FontLocation> fromSetting(const char* setting) {
  std::string text = setting;
  FontLocation location{text, 0};
  // The last colon counts, so earlier ones stay in the path. "a.ttc:2" gives a.ttc and face 2,
  // while "a.ttc:" and "a.ttc:x" are kept whole with face 0.
  if (const auto colon = text.rfind(':'); colon != std::string::npos && colon + 1 < text.size()) {
    char* end = nullptr;
    const long face = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (end && *end == '\0') location = {text.substr(0, colon), static_cast<int>(face)};
  }
  return location;
}

// Needs fontconfig started; every pattern is freed before it returns.
std::optional<FontLocation> matchChineseFont() {
  const auto destroyPattern = [](FcPattern* pattern) { FcPatternDestroy(pattern); };
  std::unique_ptr<FcPattern, decltype(destroyPattern)> pattern(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-tw")),
                                                               destroyPattern);
  if (!pattern) return std::nullopt;
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules first and then the defaults.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(destroyPattern)> match(FcFontMatch(nullptr, pattern.get(), &result),
                                                             destroyPattern);
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  // index stays 0 when the match names no face.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  // file points into the match's own storage, so it is copied into the string before the match is
  // freed.
  return FontLocation{reinterpret_cast<const char*>(file), index};
}

std::optional<FontLocation> fromFontconfig() {
  // Looked up once: the system's fonts do not change under a running game.
  static const std::optional<FontLocation> found = [] {
    if (!FcInit()) return std::optional<FontLocation>{};
    auto match = matchChineseFont();
    // The answer is copied out and nothing else uses fontconfig: free its configuration.
    FcFini();
    return match;
  }();
  return found;
}

}  // namespace

std::optional<FontLocation> findGameFont() {
  if (const char* setting = std::getenv("GLACIMO_FONT"); setting && *setting) return fromSetting(setting);
  return fromFontconfig();
}

}  // namespace platform
