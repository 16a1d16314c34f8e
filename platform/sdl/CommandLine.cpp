/*
 * Turns the program's arguments into desktop options, or into a request for help or the version,
 * or into one error text. Flags are looked up in two tables: switches that set a bool, and flags
 * whose rule checks a value and stores it. The parser walks the arguments once, stops at the first
 * error, and only then fills in the server variable and checks flags against each other. Nothing
 * is opened or started here; the file system is only asked whether some paths are folders.
 */
#include "platform/sdl/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "platform/services/WebAddress.h"

namespace platform {

namespace {

// Accepts the text only when all of it is the number: from_chars stops at the "p" of "12px", so
// end falls short and the result is empty. It skips no leading blanks, takes no plus sign and
// reports a number too large for the type as an error.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits at the first "x", so "720x1280" gives 720 and 1280, while "720x1280x2" fails because
// "1280x2" is not a whole number. Both bounds are included: 16 and 8192 pass.
std::optional<Size> parseFrame(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = parseNumber<int>(std::string_view(text).substr(0, x));
  const auto height = parseNumber<int>(std::string_view(text).substr(x + 1));
  if (!width || !height || *width < 16 || *height < 16 || *width > 8192 || *height > 8192) return std::nullopt;
  return Size{static_cast<float>(*width), static_cast<float>(*height)};
}

// "fonts/a.ttc:2" gives the path "fonts/a.ttc" and face 2. In "a.ttc:-1" or "C:\a.ttf" no face
// number follows the last colon, so the whole text stays the path with face 0. Empty text alone is
// refused; whether the font exists is not checked here.
std::optional<FontLocation> parseFont(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // "PATH:FACE" when what follows the last colon is a face number, else the whole text is the path.
  if (const auto colon = text.rfind(':'); colon != std::string::npos && colon > 0) {
    if (const auto face = parseNumber<int>(std::string_view(text).substr(colon + 1)); face && *face >= 0) {
      return FontLocation{text.substr(0, colon), *face};
    }
  }
  return FontLocation{text, 0};
}

// Used for both the flag and the environment variable; setting names the one that held the bad
// value.
std::string serverError(const std::string& setting, const std::string& value) {
  return setting + " wants http:// or https://, a host and at most a port from 1 to 65535, e.g. " +
         "http://localhost:8080, not \"" + value + "\"";
}

// The finite test is needed because from_chars reads "inf" and "nan" as numbers, and infinity
// would pass the comparison with 0.
bool positive(double value) { return std::isfinite(value) && value > 0; }

// The game picks its art from these folders by the size of the frame.
constexpr std::array<const char*, 3> kArtFolders{"xhd", "hd", "sd"};

// All three folders must be there. The error_code form of is_directory answers false for a path it
// cannot read instead of throwing, so such a folder gives the usual error text.
bool holdsTheArt(const std::filesystem::path& folder) {
  std::error_code error;
  for (const char* art : kArtFolders) {
    if (!std::filesystem::is_directory(folder / art, error)) return false;
  }
  return true;
}

// A page the browser may be sent to: http or https, with a host, no blanks or control characters.
bool isWebPage(const std::string& text) {
  // The cast matters where char is signed: bytes above 127, as in UTF-8 text, would be negative
  // there and count as control characters.
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  return plain && isWebAddress(text);
}

// Applies a flag's value to the options; an error text when the value is unusable.
using ValueRule = std::function<std::optional<std::string>(const std::string& value, DesktopOptions& options)>;

// A flag whose value is a file or folder path, stored in member.
ValueRule pathRule(std::string flag, std::optional<std::filesystem::path> DesktopOptions::*member, std::string what) {
  // Captures by value, because the rule is kept in a static table and outlives the arguments of
  // pathRule. The member pointer picks the option to set, so one rule serves many flags. Only an
  // empty path is refused; a missing file or folder passes.
  return [flag = std::move(flag), member, what = std::move(what)](const std::string& value,
                                                                 DesktopOptions& options) -> std::optional<std::string> {
    if (value.empty()) return flag + " wants " + what;
    options.*member = value;
    return std::nullopt;
  };
}

// The flags that take no value, each turning an option on.
const std::map<std::string, bool DesktopOptions::*>& switchFlags() {
  // Built once, on the first call. The parser compares an iterator from one call with end() from
  // another, which works only because each call returns the same map.
  static const std::map<std::string, bool DesktopOptions::*> flags{
      {"--headless", &DesktopOptions::headless},
      {"--log-touches", &DesktopOptions::logTouches},
      {"--always-draw", &DesktopOptions::alwaysDraw},
      {"--save-each-tick", &DesktopOptions::saveEachTick},
      {"--verbose", &DesktopOptions::verbose},
      {"--follow-window", &DesktopOptions::followWindow},
  };
  return flags;
}

// A rule returns nothing on success and the error text on failure, the reverse of the parse
// helpers it calls. Each rule sets just its own option, so a flag given twice keeps its last
// value.
const std::map<std::string, ValueRule>& valueFlags() {
  static const std::map<std::string, ValueRule> rules = {
      {"--frame",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         const auto frame = parseFrame(value);
         if (!frame) return "--frame wants WIDTHxHEIGHT in pixels (16 to 8192), e.g. 720x1280, not \"" + value + "\"";
         options.frame = *frame;
         return std::nullopt;
       }},
      {"--zoom",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         const auto zoom = parseNumber<float>(value);
         // 8 itself is allowed and 0 is not. The empty check has to come first, since the later
         // tests read the number.
         if (!zoom || !positive(*zoom) || *zoom > 8) return "--zoom wants a factor above 0 and up to 8, not \"" + value + "\"";
         options.zoom = *zoom;
         return std::nullopt;
       }},
      {"--data-dir", pathRule("--data-dir", &DesktopOptions::dataDir, "a folder")},
      {"--server",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         if (!parseSiteAddress(value)) return serverError("--server", value);
         // The address is stored as typed; parsing it serves only as the check.
         options.server = value;
         return std::nullopt;
       }},
      {"--facebook-page",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         if (!isWebPage(value)) {
           return "--facebook-page wants an http:// or https:// address, e.g. https://www.facebook.com/page, not \"" +
                  value + "\"";
         }
         options.facebookPage = value;
         return std::nullopt;
       }},
      {"--seconds",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         const auto seconds = parseNumber<double>(value);
         if (!seconds || !positive(*seconds)) return "--seconds wants a number of seconds above 0, not \"" + value + "\"";
         options.seconds = *seconds;
         return std::nullopt;
       }},
      {"--script",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         std::error_code error;
         if (value.empty()) return "--script wants a file";
         // A path that does not exist is no folder either, so it passes here; only an existing
         // folder is refused.
         if (std::filesystem::is_directory(value, error)) return "--script wants a file, and \"" + value + "\" is a folder";
         options.script = value;
         return std::nullopt;
       }},
      {"--screenshot", pathRule("--screenshot", &DesktopOptions::screenshot, "a file")},
      {"--seed",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         // Reading into an unsigned type makes from_chars refuse "-1" rather than wrap it to a
         // huge seed.
         const auto seed = parseNumber<std::uint64_t>(value);
         if (!seed) return "--seed wants a whole number of 0 or more, not \"" + value + "\"";
         options.seed = *seed;
         return std::nullopt;
       }},
      {"--window-drawing",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         if (value == "canvas") {
           options.windowDrawing = WindowDrawing::Canvas;
         } else if (value == "renderer") {
           options.windowDrawing = WindowDrawing::Renderer;
         } else {
           return "--window-drawing wants canvas or renderer, not \"" + value + "\"";
         }
         return std::nullopt;
       }},
      {"--dump-scene", pathRule("--dump-scene", &DesktopOptions::sceneDump, "a file")},
      {"--frame-stats", pathRule("--frame-stats", &DesktopOptions::frameStats, "a file")},
      {"--export-save", pathRule("--export-save", &DesktopOptions::exportSave, "a file")},
      {"--import-save", pathRule("--import-save", &DesktopOptions::importSave, "a file")},
      {"--font",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         options.font = parseFont(value);
         if (!options.font) return "--font wants PATH or PATH:FACE";
         return std::nullopt;
       }},
      {"--assets",
       [](const std::string& value, DesktopOptions& options) -> std::optional<std::string> {
         // The empty value needs its own test: joined with "xhd" it would name a folder in the
         // current directory and could pass.
         if (value.empty() || !holdsTheArt(value)) {
           return "--assets wants the folder that holds the art folders xhd, hd and sd, not \"" + value + "\"";
         }
         options.assets = value;
         return std::nullopt;
       }},
  };
  return rules;
}


}  // namespace

// Options are filled in only on success. Help, version and error results carry none, so a caller
// has to look at those before reading the options. The default art folder is taken over unchecked,
// unlike the value of --assets.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, const std::string& defaultAssets,
                             const std::string& serverVariable) {
  // Help, then the version, win over anything else on the line, even a bad flag.
  for (const std::string& argument : arguments) {
    // Every argument is compared, including one that stands where a value belongs: "--script
    // --help" asks for help.
    if (argument == "--help" || argument == "-h") return {std::nullopt, true, ""};
  }
  for (const std::string& argument : arguments) {
    if (argument == "--version") return {std::nullopt, false, "", true};
  }
  DesktopOptions options;
  options.assets = defaultAssets;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string flag = arguments[i];
    std::optional<std::string> inlineValue;
    // "--flag=value" is the same as "--flag value".
    if (const auto equals = flag.find('='); flag.starts_with("--") && equals != std::string::npos) {
      // Only the first "=" splits, so "--data-dir=a=b" has the value "a=b". "--seed=" carries an
      // empty value, which goes to the rule instead of counting as missing.
      inlineValue = flag.substr(equals + 1);
      flag.resize(equals);
    }
    if (const auto turnedOn = switchFlags().find(flag); turnedOn != switchFlags().end()) {
      // "--headless=0" is an error, so nobody turns a switch on while meaning to turn it off.
      if (inlineValue) return {std::nullopt, false, flag + " takes no value"};
      options.*turnedOn->second = true;
      continue;
    }
    const auto rule = valueFlags().find(flag);
    // Words without dashes end here too, since there are no positional arguments. The message
    // quotes the argument whole, with any "=value" that was cut from flag.
    if (rule == valueFlags().end()) return {std::nullopt, false, "unknown flag \"" + arguments[i] + "\""};
    if (!inlineValue && i + 1 >= arguments.size()) return {std::nullopt, false, flag + " needs a value"};
    // Stepping i skips the value in the next round, and the check above keeps it in range. The
    // next argument is the value whatever it begins with: "--seed --verbose" hands "--verbose" to
    // the seed rule, which refuses it.
    const std::string value = inlineValue ? *inlineValue : arguments[++i];
    if (auto error = rule->second(value, options)) return {std::nullopt, false, *error};
  }
  // This waits until all flags are read, because --server wins over the variable. An unusable
  // variable is therefore an error only when the flag is absent, and an empty one counts as not
  // set.
  if (!options.server && !serverVariable.empty()) {
    if (!parseSiteAddress(serverVariable)) return {std::nullopt, false, serverError("GLACIMO_SERVER", serverVariable)};
    options.server = serverVariable;
  }
  // Checked after the loop so that the order of the two flags makes no difference.
  if (options.exportSave && options.importSave) {
    return {std::nullopt, false, "--export-save and --import-save cannot be used together"};
  }
  // Export and import are exempt because they exit without playing, so no time limit is needed to
  // end them.
  if (options.headless && !options.seconds && !options.exportSave && !options.importSave) {
    return {std::nullopt, false, "--headless needs --seconds: frames run back to back and would never stop"};
  }
  return {options, false, ""};
}

// The text is written by hand and not built from the flag tables, so a new or changed flag, limit
// or default has to be entered here as well. Being a raw string, it is returned exactly as laid
// out, with its indents and line breaks.
std::string usageText() {
  return R"(Usage: glacimo [options]

Plays Glacimo Factory in a window.

  --frame WxH          device frame in pixels (default 720x1280); the game lays out for it
  --zoom F             window size = frame x F (default: as large as fits the screen, at most 1);
                       the window can be resized and maximised, the frame then shown
                       whole in it, with bars beside or above it
  --follow-window      a resized window gives the frame its shape: the game lays
                       itself out again for the window's size
  --data-dir DIR       folder of the saved game (default: $GLACIMO_DATA_DIR, else
                       $XDG_DATA_HOME/glacimo, else ~/.local/share/glacimo)
  --server URL         the gift server's address, e.g. http://localhost:8080 (default:
                       $GLACIMO_SERVER; without either the gift calendar stays empty)
  --facebook-page URL  the maker's fan page that the statistics screen links to
                       (http or https only)
  --headless           no window and no sound: frames run back to back, each one
                       animation interval long (needs --seconds)
  --seconds S          quit after S seconds of run time
  --script FILE        timed touches, one a line: "AT tap X Y", "AT drag X1 Y1 X2 Y2 DURATION",
                       "AT background", "AT foreground" (AT in seconds of run time,
                       points in design coordinates, origin bottom-left; # starts a comment)
  --screenshot FILE    write the last frame as a PNG at exit
  --seed N             seed the game's random numbers
  --dump-scene FILE    write the scene tree as JSON at exit
  --frame-stats FILE   write the frame times (p50, p99, worst, histogram), when each
                       scene's first frame was done and the game's CPU time at exit
  --font PATH[:FACE]   the font for texts (default: $GLACIMO_FONT, else the system's
                       Traditional Chinese font)
  --assets DIR         the folder that holds the art folders xhd, hd and sd (default:
                       the art installed with the program, else assets/ of its source tree)
  --log-touches        log every touch as the game receives it
  --always-draw        draw and show every frame, also when nothing on screen changed
                       (headless: every frame is drawn though nobody sees it)
  --window-drawing HOW canvas: the game draws into the window's pixels itself, again
                       only where a frame changed; renderer: an SDL renderer (the
                       graphics card's, or the one SDL_RENDER_DRIVER names) draws
                       every frame shown whole (default: canvas, unless
                       SDL_RENDER_DRIVER names a renderer)
  --save-each-tick     save every production tick at once also headless, as a window
                       game does (headless runs save a stretch of ticks together)
  --verbose            also write the debug lines to standard error (or set
                       GLACIMO_VERBOSE=1)
  --export-save FILE   write a consistent copy of the saved game to FILE, then exit
  --import-save FILE   check FILE, show what it holds and make it the saved game
                       (the old one is kept in the data folder's backups/), then exit
  --version            show the game's version
  --help               show this text

Ctrl+Q or closing the window quits. Exit status 2 means a bad flag or script line
(or a save file refused by --import-save), no usable font, or an art folder that
holds none of the game's pictures; 3 that another running game is playing the
same saved game.
)";
}

}  // namespace platform
