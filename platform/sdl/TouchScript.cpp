/*
 * Parses touch scripts, one event a line: the text is cut into lines, each line into words, and
 * parseLine makes of them either an event or the reason there is none. The first reason ends the
 * parse and becomes the script's error, with source name and line number. Events keep the order of
 * their lines, whatever their times.
 */
#include "platform/sdl/TouchScript.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <variant>

namespace platform {

namespace {

// More than any wheel turns between two frames; it bounds how far one line scrolls.
constexpr int kMostWheelNotches = 100;

std::optional<double> number(const std::string& word) {
  std::size_t used = 0;
  try {
    const double value = std::stod(word, &used);
    // std::stod stops at the first character it cannot use, so "12abc" would read as 12 without
    // the length check. It also accepts "inf" and "nan", which the finite check refuses.
    if (used != word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    // std::stod throws both for a word that starts no number and for one out of a double's range.
    return std::nullopt;
  }
}

// The numbers of a line after its time and verb; nothing when a word is not a number.
std::optional<std::vector<double>> numbers(const std::vector<std::string>& words) {
  std::vector<double> values;
  for (std::size_t i = 2; i < words.size(); ++i) {
    const auto value = number(words[i]);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// Why a drag of this duration cannot be played, if it cannot: each of its
// frames is a step of the script, so a drag is held to its run and an hour.
std::optional<std::string> dragTooLong(double duration, const std::string& written, std::optional<double> runSeconds) {
  // The hour is checked first and holds even without a run length; a duration equal to either
  // limit passes.
  if (duration > kLongestDragSeconds) return "a drag lasts at most an hour (3600 seconds), not " + written;
  if (runSeconds && duration > *runSeconds) {
    return "a drag of " + written + " seconds is longer than the whole run that --seconds sets";
  }
  return std::nullopt;
}

// A line's event, or the reason it is not one.
std::variant<ScriptEvent, std::string> parseLine(const std::vector<std::string>& words,
                                                 std::optional<double> runSeconds) {
  if (words.size() < 2) {
    return std::string("expected \"AT tap X Y\", \"AT drag X1 Y1 X2 Y2 DURATION\", \"AT wheel X Y NOTCHES\", \"AT background\" or "
                       "\"AT foreground\"");
  }
  const auto at = number(words[0]);
  if (!at || *at < 0) return "the time \"" + words[0] + "\" is not a number of seconds of 0 or more";
  const std::string& verb = words[1];
  // Checked ahead of the numbers, so "5 background now" gets this message and not the one about
  // numbers.
  if ((verb == "background" || verb == "foreground") && words.size() > 2) {
    return "\"" + verb + "\" takes nothing after it";
  }
  const auto values = numbers(words);
  // The verbs that take nothing want 0 numbers, which their two-word lines meet. An unknown verb
  // also gets 0 but is refused just below, before a bad number is reported, so a mistyped verb is
  // named first.
  const std::size_t wanted = verb == "tap" ? 2 : verb == "drag" ? 5 : verb == "wheel" ? 3 : 0;
  if (verb != "tap" && verb != "drag" && verb != "wheel" && verb != "background" && verb != "foreground") {
    return "unknown action \"" + verb + "\" (tap, drag, wheel, background or foreground)";
  }
  if (!values) return "\"" + verb + "\" takes numbers only";
  // Past this check the fixed indexes into v below are in range for each verb.
  if (values->size() != wanted) {
    return "\"" + verb + "\" takes " + std::to_string(wanted) + " numbers, not " + std::to_string(values->size());
  }
  ScriptEvent event;
  event.at = *at;
  const auto& v = *values;
  if (verb == "tap") {
    event.kind = ScriptEvent::Kind::Tap;
    event.from = event.to = {static_cast<float>(v[0]), static_cast<float>(v[1])};
  } else if (verb == "drag") {
    if (v[4] <= 0) return std::string("a drag's duration must be above 0 seconds");
    // words[6] is the duration as written: in "2 drag 10 20 30 40 0.5" the time and verb come
    // first, so v[4] is the seventh word.
    if (auto reason = dragTooLong(v[4], words[6], runSeconds)) return *reason;
    event.kind = ScriptEvent::Kind::Drag;
    event.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    event.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
    event.duration = v[4];
  } else if (verb == "wheel") {
    // The bound holds in both directions: -100 passes, -101 does not.
    if (std::abs(v[2]) > kMostWheelNotches) return "a wheel turns at most " + std::to_string(kMostWheelNotches) + " notches at once";
    event.kind = ScriptEvent::Kind::Wheel;
    event.from = event.to = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    event.notches = v[2];
  } else {
    event.kind = verb == "background" ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground;
  }
  return event;
}

}  // namespace

TouchScript parseTouchScript(const std::string& text, const std::string& sourceName,
                             std::optional<double> runSeconds) {
  TouchScript script;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines count too, so the number in an error matches the line in the file.
  for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream wordStream(line);
    std::vector<std::string> words;
    // Splitting at whitespace also drops the carriage return that a file with Windows line ends
    // leaves on each line.
    for (std::string word; wordStream >> word;) words.push_back(word);
    if (words.empty()) continue;
    auto parsed = parseLine(words, runSeconds);
    if (auto* reason = std::get_if<std::string>(&parsed)) {
      // A script with an error holds no events, so the lines before the bad one cannot be played
      // alone.
      script.events.clear();
      script.error = sourceName + ":" + std::to_string(lineNumber) + ": " + *reason;
      return script;
    }
    script.events.push_back(std::get<ScriptEvent>(parsed));
  }
  return script;
}

TouchScript loadTouchScript(const std::filesystem::path& file, std::optional<double> runSeconds) {
  std::ifstream stream(file, std::ios::binary);
  // No line was read, so this error carries the path without a line number.
  if (!stream) return {{}, "cannot read the script " + file.string()};
  std::ostringstream text;
  text << stream.rdbuf();
  return parseTouchScript(text.str(), file.string(), runSeconds);
}

}  // namespace platform
