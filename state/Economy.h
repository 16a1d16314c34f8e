#pragma once

#include <array>

#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameData.h"

class StoredNumberCache;

// The player's money as the store holds it: the balance in hundredths of a
// ball, the production rate in tenths of a ball a second, and the price of
// everything the game sells. Every call reads the store again (or a
// StoredNumberCache that follows it) and nothing is kept, so what another
// part wrote is seen at once. The balance is written here and nowhere
// else. A caller that changes several entries together (a purchase and what
// it bought) holds one StateChange around its calls; the purchase commands do.
class Economy {
 public:
  // Price of any repair tool, in whole balls, as the dialogs show it.
  static constexpr const char* REPAIR_TOOL_PRICE = "50";
  // The most repair tools of one kind a player holds.
  static constexpr int REPAIR_TOOL_LIMIT = 6;
  static constexpr int REPAIR_TOOL_COUNT = 3;
  // The saved counts of repair tools held: the machine's, the exhaust vent's, the liquid nitrogen's.
  static constexpr std::array<const char*, REPAIR_TOOL_COUNT> REPAIR_TOOL_KEYS{GameData::KEY_FIX_MACH,
                                                                              GameData::KEY_FIX_CHIM,
                                                                              GameData::KEY_FIX_WATER};

  // The money of store, which outlives the economy.
  explicit Economy(platform::KeyValueStore& store);
  // The same, its numbers read and written through numbers, which outlives the economy.
  Economy(platform::KeyValueStore& store, StoredNumberCache& numbers);

  // The balance in hundredths of a ball (0 for a missing or damaged entry).
  platform::BigNumber balance() const;
  // True when the balance covers charge hundredths.
  bool canPay(const platform::BigNumber& charge) const;
  // Adds amount hundredths to the balance and returns the new balance.
  platform::BigNumber credit(const platform::BigNumber& amount);
  // Takes charge hundredths when the balance covers it; false, with nothing changed, when it does not.
  bool tryCharge(const platform::BigNumber& charge);
  // Takes amount hundredths, or all there is when it is less (stock that melts), and returns the new balance.
  platform::BigNumber melt(const platform::BigNumber& amount);

  // The production rate in tenths of a ball a second.
  platform::BigNumber rate() const;
  // Adds gain tenths a second to the production rate.
  void raiseRate(const platform::BigNumber& gain);

  // The price in whole balls of flavour's next level after `level` bought.
  static platform::BigNumber flavourLevelPrice(int flavour, int level);
  // The price in whole balls of flavour's power item of tier 0-2.
  static platform::BigNumber flavourItemPrice(int flavour, int tier);
  // The price in whole balls of tap tool k (0-5).
  static platform::BigNumber tapToolPrice(int k);
  // The price in whole balls of a repair tool.
  static platform::BigNumber repairToolPrice();
  // A price in whole balls as the hundredths the balance is charged.
  static platform::BigNumber chargeOf(const platform::BigNumber& price);

  platform::KeyValueStore& store() const { return store_; }

 private:
  void writeBalance(const platform::BigNumber& balance);
  platform::BigNumber readNumber(const char* key) const;
  void writeNumber(const char* key, const platform::BigNumber& number);

  platform::KeyValueStore& store_;
  StoredNumberCache* numbers_ = nullptr;
};
