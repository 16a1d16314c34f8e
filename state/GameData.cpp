/*
 * Builds the numbered save keys, the list of saved entries with their kinds, and the balance
 * tables. The flavour tables share one index, 0 to 13, which is also the number in a saved level's
 * key, so moving a flavour means moving it in every table and would give existing saves another
 * flavour's level. savedEntries takes its numbered keys from the same functions the game uses, so
 * the spelling cannot drift apart.
 */
#include "state/GameData.h"

#include <array>
#include <cstdio>
#include <string>

using platform::BigNumber;

namespace {

// The longest result, "tool_level_" with an eleven-character negative number, takes 23 bytes with
// its terminator, so nothing is cut. The return copies the text out of the local buffer.
std::string fillIndex(const char* format, int index) {
  std::array<char, 32> key{};
  std::snprintf(key.data(), key.size(), format, index);
  return key.data();
}

// The format filled with each index from 0 to Count - 1.
template <std::size_t Count>
std::array<std::string, Count> filledKeys(const char* format) {
  std::array<std::string, Count> keys;
  for (std::size_t index = 0; index < Count; ++index) keys[index] = fillIndex(format, static_cast<int>(index));
  return keys;
}

}  // namespace

std::string GameData::rowLevelKey(int flavour) {
  // Made once: the screens, the tick and the pacing tool look levels up every frame.
  static const auto keys = filledKeys<FLAVOUR_COUNT>(KEY_ROW_LEVEL);
  // An index outside the table is formatted on the spot instead of reading past the array: -1
  // gives "row_level_-1", a key that savedEntries does not list.
  return flavour >= 0 && flavour < FLAVOUR_COUNT ? keys[static_cast<std::size_t>(flavour)]
                                                 : fillIndex(KEY_ROW_LEVEL, flavour);
}

std::string GameData::toolLevelKey(int group) {
  // One key more than there are flavours, because group 14 is the tap tools; the test below uses
  // <= for the same reason.
  static const auto keys = filledKeys<TAP_TOOL_GROUP + 1>(KEY_TOOL_LEVEL);
  return group >= 0 && group <= TAP_TOOL_GROUP ? keys[static_cast<std::size_t>(group)]
                                               : fillIndex(KEY_TOOL_LEVEL, group);
}

platform::SaveSchema GameData::savedEntries() {
  using platform::StoredKind;
  // A new saved key must be added here too, or the schema will not know it. Digits marks values
  // kept as decimal text, among them the end of the share boost, while counts, levels and the
  // tutorial step are Integer.
  std::vector<platform::KnownEntry> entries = {
      {KEY_TOTAL_BALL, StoredKind::Digits},     {KEY_TOTAL_BIRTH, StoredKind::Digits},
      {KEY_MACH_ERROR, StoredKind::Flag},       {KEY_CH_ERROR, StoredKind::Flag},
      {KEY_WATER_ERROR, StoredKind::Flag},      {KEY_BATTERY_ERROR, StoredKind::Flag},
      {KEY_FIX_MACH, StoredKind::Integer},      {KEY_FIX_CHIM, StoredKind::Integer},
      {KEY_FIX_WATER, StoredKind::Integer},     {KEY_FIX_BATTERY, StoredKind::Integer},
      {KEY_ERROR_COUNT, StoredKind::Integer},   {KEY_FIX_COUNT, StoredKind::Integer},
      {KEY_MAX_BALL, StoredKind::Digits},       {KEY_AUTO_BALL, StoredKind::Digits},
      {KEY_CLICK_BALL, StoredKind::Digits},     {KEY_DISMISS_BALL, StoredKind::Digits},
      {KEY_FIRST_RECORD, StoredKind::Text},     {KEY_SHARE_POWER, StoredKind::Digits},
      {KEY_TUTORIAL_STEP, StoredKind::Integer}, {KEY_UDID, StoredKind::Text},
      {KEY_GIFT_CLAIMS, StoredKind::Text},
  };
  // The two loops add 14 level keys and 15 tool keys to the 21 fixed entries, 50 in all.
  for (int flavour = 0; flavour < FLAVOUR_COUNT; ++flavour) entries.push_back({rowLevelKey(flavour), StoredKind::Integer});
  for (int group = 0; group <= TAP_TOOL_GROUP; ++group) entries.push_back({toolLevelKey(group), StoredKind::Integer});
  return platform::SaveSchema(std::move(entries));
}

// A list shorter than the array still compiles and leaves null pointers at its end, so a dropped
// line shifts every later name without an error. The same holds for the two description tables.
const std::array<const char*, GameData::FLAVOUR_COUNT> GameData::LEVEL_NAME = {
    "黑白巧克力",
    "草莓牛奶",
    "棉花糖",
    "彩虹世界",
    "蘇打葡萄",
    "鳳梨鮮橙",
    "能量汽水",
    "奇異果水蜜桃",
    "芝士",
    "柑桔",
    "青檸",
    "魔幻泡泡",
    "魔法棒",
    "魔法力量",
};

const std::array<const char*, GameData::FLAVOUR_COUNT> GameData::LEVEL_DESC = {
    "濃郁的巧克力和香草的完美結合。",
    "香甜草莓加入牛奶的幸福冰淇淋。",
    "夢幻的棉花糖味，甜而不膩!",
    "繽紛的彩虹世界充滿水果香味!",
    "葡萄加上蘇打，酸酸甜甜就像初戀!",
    "陽光系色調，給你透沁涼的夏天!",
    "耳目一新的組合，前所未有的感受。",
    "酸甜搭配、就像青春",
    "乳香濃郁的芝士蛋糕，一口接一口!",
    "獨特的檸檬香氣，清甜的水果風味!",
    "大吉大利，酸甜好滋味",
    "泡泡製作出強大的連鎖反應效果",
    "給予更高集中的穿越力量",
    "施展效果最需要的魔法力量",
};

// Three lines in a row belong to one flavour, in tier order: index 4 is 1 * 3 + 1, the second item
// of flavour 1.
const std::array<const char*, GameData::ITEM_COUNT> GameData::ITEM_DESC = {
    "巧克力的神奇魔力",
    "黑白巧克力的加強組合",
    "撒上魔法藥粉的巧克力特效藥",
    "香甜草莓，超值驚喜包",
    "牛奶加給，幸福驚喜包",
    "草莓牛奶，甜蜜驚喜包",
    "棉花糖的魔法力量",
    "多種棉花糖的集合法力",
    "夢幻棉花糖的魔幻舞台",
    "彩虹世界的的技巧升級",
    "繽紛的彩虹世界，技巧加倍",
    "彩虹世界，完美技巧",
    "葡萄蘇打降低機器損耗",
    "清爽刺激，機器損耗減半",
    "葡萄蘇打氣泡狀態，損耗極低",
    "柳橙鳳梨提高生產效率",
    "提神醒腦的柳橙鳳梨，效率加倍",
    "酸酸甜甜戀愛狀態，效率滿點",
    "蘇打汔水 ，痛快加擊",
    "清涼口味，擊發加速",
    "蘇打汽水，前所未有的衝擊",
    "水蜜桃甜蜜滋味，充滿活力",
    "奇異果營養最盛，活力充沛",
    "酸甜搭配、體力加倍",
    "一口接一口，等級提升",
    "濃郁口感，等級更加乘",
    "乳香濃郁起士，完美等級",
    "檸檬的神秘力量",
    "獨特的香氣，與眾不同的力量",
    "清爽檸檬，力量灌注",
    "清新口味，輕鬆點擊",
    "酸甜滋味，生產速度加給",
    "大吉大利，生產線加倍",
    "泡泡製作出強大的連鎖反應",
    "魔法泡泡的團體攻勢",
    "團結的泡泡，強大的力量",
    "給予更高集中的穿越力量",
    "一點就通的集中效果",
    "魔法棒的神奇魔力",
    "神秘的魔法力量",
    "施展效果最需要的魔法力量",
    "充沛滿格的魔法力量",
};

// Prices too large for 32 bits are given as decimal text, from 4400000000 on. Later levels are
// worked out from these figures on each call, so changing one reprices every level of that flavour
// in existing saves as well.
const std::array<BigNumber, GameData::FLAVOUR_COUNT> GameData::level_init_cost = {
    BigNumber(15),
    BigNumber(100),
    BigNumber(400),
    BigNumber(2500),
    BigNumber(12000),
    BigNumber(55000),
    BigNumber(250000),
    BigNumber(1777777),
    BigNumber(133333333),
    BigNumber("4400000000"),
    BigNumber("78000000000"),
    BigNumber("1000000000000"),
    BigNumber("10000000000000"),
    BigNumber("900000000000000"),
};

// The figures do not rise all the way: flavour 10 adds 200000000 a level and flavour 11 only
// 80000000, so no code may assume that a later flavour produces more. An entry of 5 is half a ball
// a second, or 10 balls with the x20 tool.
const std::array<BigNumber, GameData::FLAVOUR_COUNT> GameData::level_init_birth = {
    BigNumber(1),
    BigNumber(5),
    BigNumber(20),
    BigNumber(100),
    BigNumber(800),
    BigNumber(2000),
    BigNumber(8000),
    BigNumber(133320),
    BigNumber(1975300),
    BigNumber(19999980),
    BigNumber(200000000),
    BigNumber(80000000),
    BigNumber(150000000),
    BigNumber(500000000),
};

// These are written out rather than calculated, so a new first price in level_init_cost needs its
// tenfold value entered here by hand.
const std::array<BigNumber, GameData::FLAVOUR_COUNT> GameData::level_tool_cost = {
    BigNumber(150),
    BigNumber(1000),
    BigNumber(4000),
    BigNumber(25000),
    BigNumber(120000),
    BigNumber(550000),
    BigNumber(2500000),
    BigNumber(17777770),
    BigNumber(1333333330),
    BigNumber("44000000000"),
    BigNumber("780000000000"),
    BigNumber("10000000000000"),
    BigNumber("100000000000000"),
    BigNumber("9000000000000000"),
};
