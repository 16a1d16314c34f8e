/*
 * Breaks text into lines, measures them and draws them in white into a pixel texture. render takes
 * the canvas size from measure and the lines from wrapLines; measure goes through wrapLines as
 * well, so both work from the same breaks. All three begin with fontFor, which starts the engine
 * on demand and sets sizeInUse_. lineWidth reads that value to tell whether its one remembered
 * width still applies, so it must follow a fontFor call for the same face.
 */
#include "platform/text/TtfTextShaper.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/Texture.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Length of the UTF-8 sequence that starts with this byte.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte or an invalid lead counts as one character, so splitting still moves
  // on.
  return 1;
}

// The code point of one UTF-8 character (as splitCharacters cuts them); a broken sequence reads as its first byte.
std::uint32_t codePoint(const std::string& character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead;
  // The mask keeps the lead's payload bits, 0x0F for three bytes: E4 B8 AD gives 4, then 0x138,
  // then 0x4E2D.
  std::uint32_t code = lead & (0xFF >> (character.size() + 1));
  for (std::size_t i = 1; i < character.size(); ++i) code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
  return code;
}

// Chinese, Japanese and fullwidth text may break between any two characters;
// other scripts break at spaces.
bool breaksAnywhere(const std::string& character) {
  // Lead 0xE2 starts at U+2000, so dashes and curly quotes count too, while scripts below it, such
  // as Thai, stay in words.
  return static_cast<unsigned char>(character[0]) >= 0xE2 && character.size() >= 3;
}

std::vector<std::string> splitCharacters(const std::string& text) {
  std::vector<std::string> characters;
  for (std::size_t i = 0; i < text.size();) {
    // Cut to what is left, so a sequence broken off at the end of the text stays in range.
    const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    characters.push_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

// Splits a paragraph into the pieces a line may break between.
std::vector<std::string> breakUnits(const std::string& paragraph) {
  std::vector<std::string> units;
  std::string word;
  // "ab 中c" gives "ab ", "中" and "c"; joined again, the units are the paragraph unchanged.
  for (const std::string& character : splitCharacters(paragraph)) {
    if (breaksAnywhere(character)) {
      if (!word.empty()) units.push_back(word);
      word.clear();
      units.push_back(character);
    } else if (character == " ") {
      word += character;
      units.push_back(word);
      word.clear();
    } else {
      word += character;
    }
  }
  if (!word.empty()) units.push_back(word);
  return units;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The size the start-up check opens the font at; any size tells whether the file is a font.
constexpr int kCheckSize = 16;

// Why the file cannot be read at all, or nothing when it can.
std::optional<std::string> fileProblem(const std::string& path) {
  if (path.empty()) return "no font file is named";
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return "there is no such file";
  // Asked before opening, because on some systems fopen opens a folder for reading without
  // complaint.
  if (std::filesystem::is_directory(status)) return "it is a folder, not a font file";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::string("it cannot be read (") + std::strerror(errno) + ")";
  std::fclose(file);
  return std::nullopt;
}

}  // namespace

TtfTextShaper::TtfTextShaper(FontLocation font) : location_(std::move(font)), faces_(location_) {}

TtfTextShaper::~TtfTextShaper() {
  // Faces must close while the engine runs; left to its own destructor, faces_ would close them
  // only after TTF_Quit.
  faces_.closeAll();
  if (ttfStarted_) TTF_Quit();
}

bool TtfTextShaper::startEngine() {
  // A failed start is tried again on the next call; a successful one is not repeated, so one
  // TTF_Quit balances it.
  if (!ttfStarted_) ttfStarted_ = TTF_Init() == 0;
  return ttfStarted_;
}

std::optional<std::string> TtfTextShaper::openProblem() {
  if (faces_.open() > 0) return std::nullopt;
  if (auto problem = fileProblem(location_.path)) return problem;
  if (!startEngine()) return std::string("the font engine does not start (") + TTF_GetError() + ")";
  // The face asked for opens at once, which is all a good font costs; only a failure opens the first face to tell why.
  std::string failure;
  if (location_.faceIndex >= 0 && faces_.sizedTo(kCheckSize, failure)) return std::nullopt;
  // Face 0 tells a file that is no font from one that merely lacks the face asked for.
  TTF_Font* first = TTF_OpenFontIndex(location_.path.c_str(), kCheckSize, 0);
  if (!first) return std::string("it is not a font file the game can read (") + TTF_GetError() + ")";
  const long faces = TTF_FontFaces(first);
  TTF_CloseFont(first);
  if (location_.faceIndex < 0 || location_.faceIndex >= faces) {
    return "it has no face " + std::to_string(location_.faceIndex) + " (its " + std::to_string(faces) +
           (faces == 1 ? " face is" : " faces are") + " numbered from 0)";
  }
  return "its face " + std::to_string(location_.faceIndex) + " cannot be read (" + failure + ")";
}

_TTF_Font* TtfTextShaper::fontFor(float pixelSize) {
  // Rounded, and at least 1: 17.5 becomes 18 and 0.2 becomes 1.
  const int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  if (!startEngine()) {
    if (!reportedFailure_) log("text: cannot start the font engine: %s", TTF_GetError());
    reportedFailure_ = true;
    return nullptr;
  }
  std::string failure;
  TTF_Font* font = faces_.sizedTo(size, failure);
  // Kept in step with the face returned, since lineWidth keys its remembered width on it.
  sizeInUse_ = font ? size : 0;
  if (!font && !reportedFailure_) {
    log("text: cannot open font \"%s\" at %d pixels: %s", location_.path.c_str(), size, failure.c_str());
    reportedFailure_ = true;
  }
  return font;
}

int TtfTextShaper::lineWidth(_TTF_Font* font, const std::string& line) {
  // Wrapping measures a line again once a unit joined it, and measuring
  // again the lines it made: shaping a long number costs microseconds.
  if (sizeInUse_ == lastMeasured_.pixelSize && line == lastMeasured_.line) return lastMeasured_.width;
  int width = 0;
  int height = 0;
  // An empty line or a failed measurement counts as width 0, and that is remembered too.
  if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) width = 0;
  lastMeasured_ = {sizeInUse_, line, width};
  return width;
}

std::string TtfTextShaper::shownPart(_TTF_Font* font, const std::string& text) {
  if (!font) return text;
  std::string shown;
  shown.reserve(text.size());
  for (const std::string& character : splitCharacters(text)) {
    const std::uint32_t code = codePoint(character);
    if (code < 0x80 || TTF_GlyphIsProvided32(font, code)) {
      shown += character;
      continue;
    }
    if (reportedMissingGlyph_) continue;
    reportedMissingGlyph_ = true;
    log("text: the font has no glyph for U+%04X (in \"%s\"); texts show the rest without such characters", code,
        text.c_str());
  }
  return shown;
}

std::vector<std::string> TtfTextShaper::wrapLines(const TextBlock& block) {
  std::vector<std::string> lines;
  TTF_Font* font = fontFor(block.fontPixelSize);
  std::size_t start = 0;
  // The <= lets the empty rest after a final newline through: "A\n" gives "A" and "", and an empty
  // text gives one empty line.
  while (start <= block.text.size()) {
    const std::size_t end = std::min(block.text.find('\n', start), block.text.size());
    const std::string paragraph = shownPart(font, block.text.substr(start, end - start));
    start = end + 1;
    if (!font || block.maxLineWidth <= 0) {
      lines.push_back(paragraph);
      continue;
    }
    // Greedy filling with units that must stay together: a Chinese character,
    // or a word with the spaces after it. A unit wider than a line is split.
    std::string line;
    for (const std::string& unit : breakUnits(paragraph)) {
      // An empty line takes its unit whatever the width, so every unit is placed; the check after
      // the append catches one that is too wide.
      if (line.empty() || lineWidth(font, line + unit) <= block.maxLineWidth) {
        line += unit;
        if (lineWidth(font, line) <= block.maxLineWidth) continue;
        // A single unit too wide for a line: cut it character by character.
        std::string piece;
        for (const std::string& character : splitCharacters(line)) {
          // With a limit of 100, ten characters of 25 pixels become lines of four and four, and
          // two stay in piece. A character wider than the limit still gets a line, as piece must
          // hold something before it is cut.
          if (!piece.empty() && lineWidth(font, piece + character) > block.maxLineWidth) {
            lines.push_back(piece);
            piece.clear();
          }
          piece += character;
        }
        // The remainder stays open, so the next units can still join it.
        line = piece;
        continue;
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line = unit;
    }
    // Runs for an empty paragraph too, which keeps blank lines. Spaces are trimmed only where a
    // line wraps, not here.
    lines.push_back(line);
  }
  return lines;
}

Size TtfTextShaper::measure(const TextBlock& block) {
  TTF_Font* font = fontFor(block.fontPixelSize);
  if (!font || block.text.empty()) return {};
  const auto lines = wrapLines(block);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, lineWidth(font, line));
  // A block with a limit reports the whole limit, not its widest line: limit 300 and widest 220
  // give 300, the box render aligns in.
  const float width = block.maxLineWidth > 0 ? block.maxLineWidth : static_cast<float>(widest);
  return {width, static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()))};
}

std::shared_ptr<Texture> TtfTextShaper::render(const TextBlock& block) {
  TTF_Font* font = fontFor(block.fontPixelSize);
  const Size size = measure(block);
  if (!font || size.width <= 0 || size.height <= 0) return nullptr;
  const int width = static_cast<int>(std::ceil(size.width));
  const int height = static_cast<int>(std::ceil(size.height));
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!canvas) return nullptr;
  SDL_FillRect(canvas.get(), nullptr, 0);

  const int skip = TTF_FontLineSkip(font);
  int y = 0;
  for (const std::string& line : wrapLines(block)) {
    if (!line.empty()) {
      SurfacePtr drawn(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
      if (drawn) {
        const int free = width - drawn->w;
        // For a canvas of 300 and a line of 220, free is 80 and x is 0, 40 or 80.
        const int x = block.alignment == TextAlignment::Left     ? 0
                      : block.alignment == TextAlignment::Center ? free / 2
                                                                 : free;
        SDL_Rect place{x, y, drawn->w, drawn->h};
        // Copies colour and alpha as they are; blending onto the transparent canvas would darken
        // the soft edges of the white glyphs.
        SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(drawn.get(), nullptr, canvas.get(), &place);
      }
    }
    // Blank and failed lines advance too, matching the height measure counted.
    y += skip;
  }

  auto pixels = std::make_shared<PixelData>();
  pixels->width = width;
  pixels->height = height;
  pixels->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int row = 0; row < height; ++row) {
    // A surface row may be padded to pitch bytes, so rows are copied singly into the tightly
    // packed result.
    const auto* source = static_cast<const std::uint8_t*>(canvas->pixels) + row * canvas->pitch;
    std::copy(source, source + width * 4, pixels->rgba.begin() + static_cast<std::ptrdiff_t>(row) * width * 4);
  }
  return std::make_shared<Texture>("text:" + block.text, width, height, std::move(pixels));
}

}  // namespace platform
