/*
 * Turns a strategy's text into a Strategy, or into an error text that says what was wrong. The
 * part before the colon picks a preset; the settings after it are then applied to that preset from
 * left to right, each also adding to its label. The first setting that does not read ends the
 * parse, and the half-changed strategy is dropped. The help text lives here too, next to the
 * presets and bounds it describes.
 */
#include "pace/Strategy.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// Settings are read with bounds so that a typo cannot ask for a run that never ends.
constexpr double kMostTapsPerSecond = 20;
constexpr double kMostRepairDelay = 86400;
// The error texts in apply() and the help spell these bounds out as plain digits, so a changed
// bound has to be changed there as well.
constexpr int kMostKeptTools = 6;

// Reads the whole text as one number within [least, most], both ends allowed; otherwise nothing.
std::optional<double> number(std::string_view text, double least, double most) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "5x" is refused by the end check. It
  // also reads "inf" and "nan"; a NaN would pass both range comparisons below, hence the isfinite
  // test.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

std::optional<bool> yesNo(std::string_view text) {
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// Gives at least one part and keeps empty ones: "a,,b" gives "a", "" and "b". The parts are views
// into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Greedy is the Strategy as built by default; the other presets change one field of it.
std::optional<Strategy> named(std::string_view name) {
  Strategy strategy;
  strategy.label = std::string(name);
  if (name == "greedy") return strategy;
  if (name == "saver") {
    strategy.buying = Strategy::Buying::Saver;
    return strategy;
  }
  if (name == "tapper") {
    strategy.tapsPerSecond = 5;
    return strategy;
  }
  if (name == "session") {
    strategy.sessions = Strategy::Sessions{};
    return strategy;
  }
  return std::nullopt;
}

// Applies one KEY=VALUE; the error text when it does not read.
std::string apply(Strategy& strategy, std::string_view key, std::string_view value) {
  if (key == "buy") {
    if (value == "greedy") {
      strategy.buying = Strategy::Buying::Greedy;
    } else if (value == "saver") {
      strategy.buying = Strategy::Buying::Saver;
    } else {
      return "buy is greedy or saver";
    }
  } else if (key == "taps") {
    auto taps = number(value, 0, kMostTapsPerSecond);
    if (!taps) return "taps is a number of taps a second from 0 to 20";
    strategy.tapsPerSecond = *taps;
  } else if (key == "play" || key == "every") {
    auto amount = number(value, 0.1, key == "play" ? 24 * 60 : 24 * 7);
    if (!amount) return key == "play" ? "play is minutes, from 0.1 to 1440" : "every is hours, from 0.1 to 168";
    // Either key alone turns sessions on, with the default for the other: "greedy:play=30" plays
    // 30 minutes every 4 hours. Sessions that already exist are kept, so a second key does not
    // undo the first.
    if (!strategy.sessions) strategy.sessions = Strategy::Sessions{};
    (key == "play" ? strategy.sessions->playMinutes : strategy.sessions->everyHours) = *amount;
  } else if (key == "repair") {
    if (value == "never") {
      // An empty delay means the fault is left alone, which is not the same as a delay of 0.
      strategy.repairDelay.reset();
    } else {
      auto delay = number(value, 0, kMostRepairDelay);
      if (!delay) return "repair is seconds from 0 to 86400, or never";
      strategy.repairDelay = *delay;
    }
  } else if (key == "tools") {
    auto tools = number(value, 0, kMostKeptTools);
    // Read as a double first, so "3.0" passes and "2.5" is refused; the cast below then loses
    // nothing.
    if (!tools || *tools != std::floor(*tools)) return "tools is a whole number from 0 to 6";
    strategy.keptTools = static_cast<int>(*tools);
  } else if (key == "share" || key == "gifts" || key == "power") {
    auto flag = yesNo(value);
    if (!flag) return std::string(key) + " is yes or no";
    (key == "share" ? strategy.shares : key == "gifts" ? strategy.claimsGifts : strategy.buysPowerItems) = *flag;
  } else {
    return "no setting \"" + std::string(key) + "\"";
  }
  return {};
}

}  // namespace

StrategyParse parseStrategy(const std::string& text) {
  const std::string_view whole(text);
  const std::size_t colon = whole.find(':');
  // Without a colon the count is npos, and substr gives the whole text as the name.
  const std::string_view name = whole.substr(0, colon);
  std::optional<Strategy> strategy = named(name);
  if (!strategy) return {std::nullopt, "no strategy \"" + std::string(name) + "\" (greedy, saver, tapper, session)"};
  if (colon == std::string_view::npos) return {strategy, {}};
  // A colon with nothing after it gives one empty setting, which is refused as not KEY=VALUE.
  for (std::string_view setting : split(whole.substr(colon + 1), ',')) {
    const std::size_t equals = setting.find('=');
    if (equals == std::string_view::npos) return {std::nullopt, "\"" + std::string(setting) + "\" is not KEY=VALUE"};
    const std::string_view key = setting.substr(0, equals);
    const std::string_view value = setting.substr(equals + 1);
    if (std::string error = apply(*strategy, key, value); !error.empty()) {
      return {std::nullopt, std::string(name) + ": " + error};
    }
    // "tapper:taps=8" becomes "tapper-taps8". A key given twice takes its last value, but the
    // label shows both.
    strategy->label += "-" + std::string(key) + std::string(value);
  }
  return {strategy, {}};
}

// The defaults told here repeat those set in named() and in Strategy, so they have to change
// together.
const char* strategyHelp() {
  return R"(Strategies (--strategy NAME[:KEY=VALUE,...], repeatable):
  greedy    buys whatever it can afford, the most production per ball first
  saver     buys only the best production per ball on offer, saving up for it
  tapper    taps the pool 5 times a second while playing, and buys as greedy does
  session   plays 15 minutes every 4 hours, buying as greedy does; the game is
            closed in between, so nothing is produced

Settings, for any strategy:
  buy=greedy|saver   how it buys
  taps=N             taps a second while playing (0 to 20)
  play=M,every=H     plays M minutes every H hours, closed in between
  repair=S|never     presses a fault's repair button S seconds after the fault
                     breaks out (default 10); never leaves faults to end by themselves
  tools=N            keeps N repair tools of each kind (0 to 6), which prevent faults
  share=yes|no       shares whenever the share boost is ready (default no)
  power=yes|no       buys power items (flavour multipliers) at all (default yes)
  gifts=yes|no       claims the daily gift once a day while playing, when
                     --gift-schedule is given (default yes)
)";
}
