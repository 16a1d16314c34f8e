#include "app/SaveSummary.h"

#include <functional>

#include "state/GameData.h"
#include "state/StoredLevel.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"

namespace {

// An amount as the game would show it, or, for digits past what the game
// plays, what they are: the game reads such an amount as 0.
std::string amountText(const platform::KeyValueStore& save, const char* key,
                       const std::function<std::string(const platform::BigNumber&)>& shown) {
  const std::string stored = save.getString(key, "0");
  if (stored.size() <= MOST_STORED_DIGITS) return shown(readStoredNumber(save, key));
  return "a number of " + std::to_string(stored.size()) + " digits, more than the game plays (it reads as 0)";
}

// A level as stored, said to read as 0 when play cannot reach it.
std::string levelText(int level) {
  if (level >= 0 && level <= HIGHEST_FLAVOUR_LEVEL) return std::to_string(level);
  return std::to_string(level) + " (no level play reaches, 0 to " + std::to_string(HIGHEST_FLAVOUR_LEVEL) +
         ": it reads as 0)";
}

}  // namespace

std::vector<std::string> saveSummary(const platform::KeyValueStore& save) {
  std::string levels;
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    if (flavour > 0) levels += ", ";
    levels += std::string(GameData::LEVEL_NAME[flavour]) + " " + levelText(save.getInteger(GameData::rowLevelKey(flavour)));
  }
  return {
      "balance: " + amountText(save, GameData::KEY_TOTAL_BALL, Utils::balanceText),
      "production rate: " + amountText(save, GameData::KEY_TOTAL_BIRTH, Utils::rateText),
      "flavour levels: " + levels,
      "tutorial step: " + std::to_string(save.getInteger(GameData::KEY_TUTORIAL_STEP)),
  };
}
