/*
 * Plays one strategy on a headless game, in steps of one second while the player is there and in
 * longer closed spans while not. After each step the balance goes to the milestones, and at each
 * full minute a CSV row is written from the game's store. Purchases gather in a list for the
 * minute, which feeds the row and then moves into the result. The game must have started before
 * the gift server, commands and player are built on it.
 */
#include "pace/PaceRun.h"

#include <functional>
#include <sstream>
#include <utility>

#include "pace/HeadlessGame.h"
#include "pace/LocalGiftServer.h"
#include "pace/Player.h"
#include "pace/ScreenCommands.h"
#include "state/GameData.h"
#include "state/ShareBoost.h"
#include "state/StoredNumber.h"

using platform::BigNumber;

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

// The values of keys 0 to count - 1, joined by '/' so that they stay one CSV field, such as 3/1/0.
std::string joined(const platform::KeyValueStore& store, int count, const std::function<std::string(int)>& key) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '/';
    text += std::to_string(store.getInteger(key(i)));
  }
  return text;
}

// The names of the faults whose flags are set, joined by '+', such as machine+water; empty when
// there is none.
std::string activeFaults(const platform::KeyValueStore& store) {
  std::string text;
  for (const auto& [key, name] : {std::pair{GameData::KEY_MACH_ERROR, "machine"}, std::pair{GameData::KEY_CH_ERROR, "chimney"},
                                  std::pair{GameData::KEY_WATER_ERROR, "water"}, std::pair{GameData::KEY_BATTERY_ERROR, "battery"}}) {
    if (!store.getBool(key)) continue;
    if (!text.empty()) text += '+';
    text += name;
  }
  return text;
}

// A rate in tenths of a ball a second as balls a second with one decimal.
std::string rateText(const BigNumber& tenths) {
  // 1234 tenths give 123 and 4, so "123.4".
  return (tenths / 10).toString() + "." + (tenths % 10).toString();
}

// Whether the session player is at the game at a second of the run.
bool playingAt(const Strategy& strategy, std::int64_t second) {
  // Without sessions the player never leaves. Otherwise each period opens with play: every 4 hours
  // for 10 minutes gives 14400 and 600, so seconds 14400 to 14999 are played and 15000 is not. The
  // period is a divisor and must come to at least one whole second.
  if (!strategy.sessions) return true;
  const auto every = static_cast<std::int64_t>(strategy.sessions->everyHours * 3600);
  const auto play = static_cast<std::int64_t>(strategy.sessions->playMinutes * 60);
  return second % every < play;
}

// Writes the header when built and then one row per call. The order of the fields in write must
// match minuteRowHeader, and the plots pick the balance and rate by position.
class MinuteRows {
 public:
  MinuteRows(const HeadlessGame& game, std::ostream& out, std::function<int()> giftClaims)
      : game_(game), out_(out), giftClaims_(std::move(giftClaims)) {
    out_ << minuteRowHeader() << '\n';
  }

  // The row of the minute that has just ended.
  void write(std::int64_t second, bool playing, std::int64_t startTime, const std::vector<Purchase>& bought) {
    const platform::KeyValueStore& store = game_.store();
    // A stream of its own, so that the fixed format and precision do not stick to out_.
    std::ostringstream hours;
    hours.precision(4);
    hours << std::fixed << static_cast<double>(second) / 3600;
    const std::int64_t now = startTime + second;
    const bool boosting = share_boost::stateAt(share_boost::storedEnd(store, now), now) == share_boost::State::Boosting;
    out_ << second / kSecondsPerMinute << ',' << hours.str() << ',' << (playing ? 1 : 0) << ','
         << (readStoredNumber(store, GameData::KEY_TOTAL_BALL) / 100) << ','
         << rateText(readStoredNumber(store, GameData::KEY_TOTAL_BIRTH)) << ',' << (boosting ? 1 : 0) << ','
         << joined(store, GameData::FLAVOUR_COUNT, GameData::rowLevelKey) << ','
         << joined(store, GameData::FLAVOUR_COUNT, GameData::toolLevelKey) << ','
         << store.getInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP)) << ','
         << store.getInteger(GameData::KEY_FIX_MACH) << '/' << store.getInteger(GameData::KEY_FIX_CHIM) << '/'
         << store.getInteger(GameData::KEY_FIX_WATER) << ',' << activeFaults(store) << ','
         << store.getInteger(GameData::KEY_ERROR_COUNT) << ',' << giftClaims_() << ',';
    // Separated by spaces, so a minute with several purchases still fills one field.
    for (std::size_t i = 0; i < bought.size(); ++i) out_ << (i > 0 ? " " : "") << itemCode(bought[i].item);
    out_ << '\n';
  }

 private:
  const HeadlessGame& game_;
  std::ostream& out_;
  std::function<int()> giftClaims_;
};

}  // namespace

const char* minuteRowHeader() {
  return "minute,hours,playing,balance,rate,share_boost,levels,power_items,tap_tools,repair_tools,faults,fault_count,"
         "gifts,bought";
}

std::optional<PaceResult> runPace(const Strategy& strategy, const PaceSettings& settings, std::ostream& rows) {
  // Only a name: the requests never leave the process.
  const std::optional<std::string> giftAddress =
      settings.giftSchedule ? std::optional<std::string>("http://gifts.localhost") : std::nullopt;
  HeadlessGame game(settings.seed, settings.startTime, settings.save, giftAddress);
  if (!game.started()) return std::nullopt;
  std::optional<LocalGiftServer> gifts;
  if (settings.giftSchedule) {
    // Requests are answered just before a frame, so the game meets the replies while it plays.
    gifts.emplace(settings.giftSchedule, game.app().clock);
    game.setBeforeFrame([&] { gifts->answer(game.app().http); });
  }
  ScreenCommands commands(game);
  Player player(strategy, game, commands, gifts.has_value());
  MinuteRows minuteRows(game, rows, [&] { return gifts ? gifts->claims() : 0; });
  PaceResult result;
  std::vector<Purchase> thisMinute;
  // Each step ends at or before the next full minute, so no row is skipped.
  for (std::int64_t second = 0; second < settings.seconds;) {
    const bool playing = playingAt(strategy, second);
    if (playing) {
      // The list may already hold purchases from earlier seconds of the minute; only the new ones
      // go to the milestones.
      const std::size_t before = thisMinute.size();
      player.playSecond(thisMinute);
      for (std::size_t i = before; i < thisMinute.size(); ++i) result.milestones.notePurchase(thisMinute[i]);
      ++second;
    } else {
      // Closed up to the end of the minute or the next session, whichever comes first.
      std::int64_t until = second + 1;
      while (until % kSecondsPerMinute != 0 && until < settings.seconds && !playingAt(strategy, until)) ++until;
      // With play ending at second 630, the first closed span runs to 660, where a row is due, and
      // later ones last up to a minute.
      game.closeFor(until - second);
      second = until;
    }
    result.milestones.noteBalance(readStoredNumber(game.store(), GameData::KEY_TOTAL_BALL) / 100, second);
    // The playing column tells how the minute's last step was spent, not the whole minute.
    if (second % kSecondsPerMinute == 0) {
      minuteRows.write(second, playing, settings.startTime, thisMinute);
      result.purchases.insert(result.purchases.end(), thisMinute.begin(), thisMinute.end());
      thisMinute.clear();
    }
  }
  // Purchases made after the last full minute, when the span is not a multiple of 60 seconds; they
  // get no minute row.
  result.purchases.insert(result.purchases.end(), thisMinute.begin(), thisMinute.end());
  const platform::KeyValueStore& store = game.store();
  // Amounts stay in hundredths of a ball here, unlike the whole balls given to the milestones.
  result.end = {readStoredNumber(store, GameData::KEY_TOTAL_BALL), readStoredNumber(store, GameData::KEY_AUTO_BALL),
                readStoredNumber(store, GameData::KEY_CLICK_BALL), readStoredNumber(store, GameData::KEY_DISMISS_BALL),
                store.getInteger(GameData::KEY_ERROR_COUNT), store.getInteger(GameData::KEY_FIX_COUNT),
                gifts ? gifts->claims() : 0};
  return result;
}
