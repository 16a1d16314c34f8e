#pragma once

#include <optional>
#include <string>

// How a simulated player plays: what they buy, how fast they tap, when they
// play at all, how soon they repair a fault, how many repair tools they keep,
// and whether they share and claim the daily gift.
struct Strategy {
  enum class Buying {
    Greedy,  // buys whatever is affordable, the most production per ball first
    Saver,   // buys only the best production per ball of everything, saving up for it
  };
  // Plays playMinutes every everyHours; the game is closed in between.
  struct Sessions {
    double playMinutes = 15;
    double everyHours = 4;
  };

  // The name the output files and plots carry: "greedy", "tapper-taps8", ...
  std::string label;
  Buying buying = Buying::Greedy;
  double tapsPerSecond = 0;
  std::optional<Sessions> sessions;
  // Seconds from a fault's outbreak to the repair button; none: the fault is left to end by itself.
  std::optional<double> repairDelay = 10;
  // Repair tools of each kind kept in stock (0-6), bought again as faults use them.
  int keptTools = 0;
  bool shares = false;
  // Whether it buys power items (flavour multipliers) at all.
  bool buysPowerItems = true;
  bool claimsGifts = true;
};

// A strategy, or why its text was refused.
struct StrategyParse {
  std::optional<Strategy> strategy;
  std::string error;
};

// Reads NAME[:KEY=VALUE,...]: NAME one of greedy, saver, tapper, session;
// KEY one of buy, taps, play, every, repair, tools, share, power, gifts (see --help).
StrategyParse parseStrategy(const std::string& text);

// The strategies' part of --help.
const char* strategyHelp();
