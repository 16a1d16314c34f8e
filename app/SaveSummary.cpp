/*
 * Reads the save through a const reference and returns four lines in a fixed order, with the
 * flavour levels joined into one string beforehand.
 */
#include "app/SaveSummary.h"

#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"

std::vector<std::string> saveSummary(const platform::KeyValueStore& save) {
  std::string levels;
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    // The separator goes before each entry but the first, so none trails at the end.
    if (flavour > 0) levels += ", ";
    levels += std::string(GameData::LEVEL_NAME[flavour]) + " " +
              std::to_string(save.getInteger(GameData::rowLevelKey(flavour)));
  }
  return {
      "balance: " + Utils::balanceText(readStoredNumber(save, GameData::KEY_TOTAL_BALL)),
      "production rate: " + Utils::rateText(readStoredNumber(save, GameData::KEY_TOTAL_BIRTH)),
      "flavour levels: " + levels,
      "tutorial step: " + std::to_string(save.getInteger(GameData::KEY_TUTORIAL_STEP)),
  };
}
