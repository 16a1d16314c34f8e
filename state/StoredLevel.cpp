/*
 * Checks a stored flavour level before handing it on, so a caller receives 0 to 2000 and nothing
 * else.
 */
#include "state/StoredLevel.h"

#include <string>

#include "platform/services/Log.h"
#include "state/GameData.h"

int readFlavourLevel(const platform::KeyValueStore& store, int flavour) {
  const std::string key = GameData::rowLevelKey(flavour);
  const int level = store.getInteger(key);
  if (level >= 0 && level <= HIGHEST_FLAVOUR_LEVEL) return level;
  // Asked only for a bad level, so a good read logs nothing.
  if (store.noteUnreadable(key)) {
    platform::log("stored value of \"%s\" (%d) is not a level play can reach (0 to %d); reading it as 0", key.c_str(),
                  level, HIGHEST_FLAVOUR_LEVEL);
  }
  return 0;
}
