#pragma once

#include <array>
#include <string>

#include "platform/bignum/BigNumber.h"
#include "platform/services/FacebookShare.h"
#include "platform/services/RecursiveMutex.h"
#include "platform/services/SaveSchema.h"

// The names of the game's saved entries, the balance tables of the fourteen
// flavours and the two objects every screen shares. Tables and names are
// built at program load and never change; only FB_AGENT is assigned, once,
// by the main scene.
class GameData {
 public:
  GameData() = delete;

  static constexpr int FLAVOUR_COUNT = 14;
  // Tool items sold per flavour; ITEM_DESC is indexed by flavour * ITEM_TIERS + tier.
  static constexpr int ITEM_TIERS = 3;
  static constexpr int ITEM_COUNT = FLAVOUR_COUNT * ITEM_TIERS;
  // The tool group of the tap tools in "tool_level_%d"; groups below it are the flavours.
  static constexpr int TAP_TOOL_GROUP = 14;

  // Ice cream on hand, BigNumber text in hundredths of a ball.
  static constexpr const char* KEY_TOTAL_BALL = "total_ball";
  // Total production rate, BigNumber text in tenths of a ball per second.
  static constexpr const char* KEY_TOTAL_BIRTH = "total_birth";
  // Format of a flavour's level (integer, 0 = not bought); fill with rowLevelKey().
  static constexpr const char* KEY_ROW_LEVEL = "row_level_%d";
  // Format of a tool group's count of bought items (integer); fill with toolLevelKey().
  static constexpr const char* KEY_TOOL_LEVEL = "tool_level_%d";
  // Flag: machine fault active.
  static constexpr const char* KEY_MACH_ERROR = "mech_error";
  // Flag: chimney fault active.
  static constexpr const char* KEY_CH_ERROR = "ch_error";
  // Flag: water fault active.
  static constexpr const char* KEY_WATER_ERROR = "water_error";
  // Flag: battery fault active (nothing raises it; only ever cleared).
  static constexpr const char* KEY_BATTERY_ERROR = "battery_error";
  // Integer: repair tools owned for the machine fault.
  static constexpr const char* KEY_FIX_MACH = "fix_mach";
  // Integer: repair tools owned for the chimney fault.
  static constexpr const char* KEY_FIX_CHIM = "fix_chim";
  // Integer: repair tools owned for the water fault.
  static constexpr const char* KEY_FIX_WATER = "fix_water";
  // Integer: repair tools owned for the battery fault (none are sold).
  static constexpr const char* KEY_FIX_BATTERY = "fix_battery";
  // Integer: faults that broke out, including those a tool prevented.
  static constexpr const char* KEY_ERROR_COUNT = "error_count";
  // Integer: repairs, by tool or by hand.
  static constexpr const char* KEY_FIX_COUNT = "fix_count";
  // Highest balance ever held, BigNumber text in hundredths.
  static constexpr const char* KEY_MAX_BALL = "max_ball";
  // Sum of automatic production, BigNumber text in hundredths.
  static constexpr const char* KEY_AUTO_BALL = "auto_ball";
  // Sum of tap production, BigNumber text in hundredths.
  static constexpr const char* KEY_CLICK_BALL = "click_ball";
  // Sum lost to chimney and water faults, BigNumber text in hundredths.
  static constexpr const char* KEY_DISMISS_BALL = "dismiss_ball";
  // Local time "%04d-%02d-%02d %02d:%02d" when the balance first reached one ball; "" before.
  static constexpr const char* KEY_FIRST_RECORD = "first_record";
  // End of the share boost, Unix seconds as decimal text; "0" when never shared.
  static constexpr const char* KEY_SHARE_POWER = "share_power";
  // Integer: tutorial progress, 0 to 15.
  static constexpr const char* KEY_TUTORIAL_STEP = "tutorial_step";
  // Text: the player identity issued by the gift server; "" until issued.
  static constexpr const char* KEY_UDID = "game_udid";
  // Text: the days whose gift was claimed, each sent (maybe owed) or done (credited or owing nothing).
  static constexpr const char* KEY_GIFT_CLAIMS = "gift_claims";

  // The key of a flavour's level: KEY_ROW_LEVEL filled with the flavour index 0-13.
  static std::string rowLevelKey(int flavour);
  // The key of a tool group's level: KEY_TOOL_LEVEL filled with the group 0-14.
  static std::string toolLevelKey(int group);
  // Every saved entry with the kind it holds, for checking a backup or an imported save.
  static platform::SaveSchema savedEntries();

  // Flavour names and the descriptions shown in the level-up dialogs.
  static const std::array<const char*, FLAVOUR_COUNT> LEVEL_NAME;
  static const std::array<const char*, FLAVOUR_COUNT> LEVEL_DESC;
  // Descriptions of the flavour tool items, by flavour * ITEM_TIERS + tier.
  static const std::array<const char*, ITEM_COUNT> ITEM_DESC;

  // Price in whole balls of a flavour's first level; copy before doing arithmetic.
  static const std::array<platform::BigNumber, FLAVOUR_COUNT> level_init_cost;
  // Production one level adds, in tenths of a ball per second, before the tool multiplier.
  static const std::array<platform::BigNumber, FLAVOUR_COUNT> level_init_birth;
  // Price in whole balls of a flavour's first tool item: 10 x its first level.
  static const std::array<platform::BigNumber, FLAVOUR_COUNT> level_tool_cost;

  // Held for every read-modify-write of the balance and of the repair-tool
  // counts; re-entrant so one locked operation may call another. Take it
  // through a StateChange, which makes the change one store transaction too.
  static inline platform::RecursiveMutex s_mutex;
  // The host program's activity class, whose static methods the game calls
  // ("showGAD" for an advertisement, "shareLine" for a LINE share).
  static constexpr const char* HOST_ACTIVITY = "com/glacimo/factory/AppActivity";
  // The Facebook plug-in, set by the main scene; not owned.
  static inline platform::FacebookShare* FB_AGENT = nullptr;
};
