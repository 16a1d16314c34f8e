/*
 * Turns the command line into PaceOptions, a help request or the first fault found.
 * parsePaceCommandLine goes through the arguments once from left to right, checking values as they
 * come, and only afterwards looks at what needs the whole line: the required --out and the default
 * strategy. Numbers and dates must use up their whole text, so trailing characters are refused.
 * Whether the paths exist is not looked at here.
 */
#include "pace/PaceOptions.h"

#include <charconv>
#include <cmath>
#include <set>

namespace {

constexpr double kMostDays = 366;
constexpr std::int64_t kSecondsPerDay = 86400;

std::optional<double> positiveNumber(const std::string& text, double most) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan"; a nan would get past both comparisons on the next line,
  // since each is false for it.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  if (value <= 0 || value > most) return std::nullopt;
  return value;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t daysFromCivil(int year, unsigned month, unsigned day) {
  // Years are counted from March, so that a leap day falls at the very end: January and February
  // belong to the year before.
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // (153 * m + 2) / 5 is the number of days before month m, with March as 0: April gives 155 / 5 =
  // 31 and January (m = 10) gives 1532 / 5 = 306. After February the -3 wraps as an unsigned
  // number, and the sum still comes out right.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 2026-01-01 this is 5 * 146097 + 9437 - 719468 = 20454.
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Unix time of midnight UTC of a YYYY-MM-DD date from 2000 to 2099.
std::optional<std::int64_t> midnightOf(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  const char* data = text.data();
  // A field counts only when all its characters were read, so "2026-1a-01" fails on the month.
  if (std::from_chars(data, data + 4, year).ptr != data + 4 || std::from_chars(data + 5, data + 7, month).ptr != data + 7 ||
      std::from_chars(data + 8, data + 10, day).ptr != data + 10) {
    return std::nullopt;
  }
  static constexpr unsigned kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // This is enough for 2000 to 2099: the one century year among them, 2000, is divisible by 400
  // and so a leap year.
  const bool leap = year % 4 == 0;
  // The month has to be tested before it is used as an index into kMonthDays.
  if (year < 2000 || year > 2099 || month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] ||
      (month == 2 && day == 29 && !leap)) {
    return std::nullopt;
  }
  return daysFromCivil(year, month, day) * kSecondsPerDay;
}

}  // namespace

PaceCommandLine parsePaceCommandLine(const std::vector<std::string>& arguments) {
  PaceOptions options;
  bool outGiven = false;
  std::set<std::string> labels;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    // Help wins over whatever follows it and does not need --out, but a fault earlier in the line
    // is answered first.
    if (flag == "--help" || flag == "-h") return {std::nullopt, true, {}};
    if (flag == "--no-plots") {
      options.plots = false;
      continue;
    }
    if (i + 1 >= arguments.size()) return {std::nullopt, false, flag + " needs a value"};
    const std::string& value = arguments[++i];
    if (flag == "--days" || flag == "--hours") {
      const bool days = flag == "--days";
      auto amount = positiveNumber(value, days ? kMostDays : kMostDays * 24);
      if (!amount) return {std::nullopt, false, flag + ": a number above 0, at most a year, not \"" + value + "\""};
      // --days 0.5 gives 43200 seconds and --hours 1.5 gives 5400. When both flags are given, the
      // later one stands.
      options.seconds = std::llround(*amount * (days ? kSecondsPerDay : 3600));
      if (options.seconds < 60) return {std::nullopt, false, flag + ": at least a minute of game time"};
    } else if (flag == "--strategy") {
      StrategyParse parsed = parseStrategy(value);
      if (!parsed.strategy) return {std::nullopt, false, "--strategy " + value + ": " + parsed.error};
      // Strategies are compared by label rather than by the text given, so two spellings that
      // parse to one label count as the same.
      if (!labels.insert(parsed.strategy->label).second) {
        return {std::nullopt, false, "--strategy " + value + ": given twice"};
      }
      options.strategies.push_back(std::move(*parsed.strategy));
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // from_chars takes no sign for an unsigned type and reports a number too large for 64 bits
      // as an error.
      if (error != std::errc() || end != value.data() + value.size()) {
        return {std::nullopt, false, "--seed: a whole number, not \"" + value + "\""};
      }
      options.seed = seed;
    } else if (flag == "--start") {
      auto start = midnightOf(value);
      if (!start) return {std::nullopt, false, "--start: a date YYYY-MM-DD from 2000 to 2099, not \"" + value + "\""};
      options.startTime = *start;
    } else if (flag == "--save") {
      options.save = value;
    } else if (flag == "--gift-schedule") {
      options.giftSchedule = value;
    } else if (flag == "--gift-pictures") {
      options.giftPictures = value;
    } else if (flag == "--out") {
      options.out = value;
      outGiven = true;
    } else {
      return {std::nullopt, false, "no flag \"" + flag + "\""};
    }
  }
  if (!outGiven) return {std::nullopt, false, "--out DIR is needed: the folder the results go to"};
  // The result is used without a test, so parseStrategy has to keep accepting "greedy".
  if (options.strategies.empty()) options.strategies.push_back(*parseStrategy("greedy").strategy);
  return {std::move(options), false, {}};
}

// The defaults and limits in this text are written by hand: 7 days, 366 days, seed 1 and
// 2026-01-01 have to change together with PaceOptions and kMostDays.
std::string paceUsage() {
  return std::string(R"(Usage: glacimo-pace --out DIR [--days D | --hours H] [--strategy S]... [options]

Plays the real game headless, from a fresh save or a given one, with each
strategy for a span of game time, and writes what happened into DIR:
  STRATEGY.csv            a row a game-minute: time, balance, rate, levels,
                          power items, tap tools, repair tools, faults, purchases
  STRATEGY-purchases.csv  every purchase: when, what, the price the game charged
  summary.md, summary.csv time to each flavour's first level, each power item,
                          each tap tool and a balance of 10^k balls
  balance.png, rate.png   balance and production rate over time (log scale),
                          purchases marked, every strategy on one plot
  unlock.png              time to each flavour's first level, per strategy
  plots.gp                the gnuplot script that drew them

Options:
  --out DIR             where the results go (made when missing)
  --days D              game time to play, in days (default 7, at most 366)
  --hours H             game time to play, in hours, instead of --days
  --strategy S          a strategy, repeatable (default greedy); see below
  --seed N              seeds the game's random numbers (faults): the same seed
                        and strategy give the same rows (default 1)
  --start YYYY-MM-DD    the game's date at the start, midnight UTC (default 2026-01-01)
  --save FILE           plays on from a copy of this saved game (store.db); it is
                        checked as an import is and never written
  --gift-schedule FILE  answers the game's daily gift requests as the gift server
                        would from this schedule (its JSON form, docs/server.md),
                        in this process; without it the game has no gift server
  --gift-pictures DIR   the schedule's pictures (default: pictures/ beside it)
  --no-plots            writes the tables only
  --help                this text

)") + strategyHelp() + R"(
Exit status: 0 done, 1 a file could not be written or gnuplot failed,
2 a bad flag, save or schedule.
)";
}
