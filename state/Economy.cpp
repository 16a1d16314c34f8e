/*
 * Reads and writes the balance and the production rate as stored numbers, and works out prices.
 * Each change is a read, a sum in memory and a write back with no lock taken here, so callers hold
 * GameData::s_mutex, as a StateChange does, or two threads could overwrite each other's result.
 * Prices are whole balls and go through chargeOf before canPay or tryCharge.
 */
#include "state/Economy.h"

#include <string_view>

#include "state/LevelEconomy.h"
#include "state/StoredNumber.h"
#include "state/StoredNumberCache.h"
#include "state/ToolItems.h"

using platform::BigNumber;

Economy::Economy(platform::KeyValueStore& store) : store_(store) {}

Economy::Economy(platform::KeyValueStore& store, StoredNumberCache& numbers) : store_(store), numbers_(&numbers) {}

BigNumber Economy::readNumber(const char* key) const {
  return numbers_ ? numbers_->read(store_, key) : readStoredNumber(store_, key);
}

// Takes the same route as readNumber, so an economy given a cache never writes a number past it.
void Economy::writeNumber(const char* key, const BigNumber& number) {
  if (numbers_) {
    numbers_->write(store_, key, number);
  } else {
    writeStoredNumber(store_, key, number);
  }
}

BigNumber Economy::balance() const { return readNumber(GameData::KEY_TOTAL_BALL); }

bool Economy::canPay(const BigNumber& charge) const { return balance() >= charge; }

BigNumber Economy::credit(const BigNumber& amount) {
  BigNumber total = balance();
  total += amount;
  writeBalance(total);
  return total;
}

bool Economy::tryCharge(const BigNumber& charge) {
  BigNumber total = balance();
  // Comparing before subtracting keeps the balance from going negative: with 4999 held, a charge
  // of 5000 writes nothing.
  if (total < charge) return false;
  total -= charge;
  writeBalance(total);
  return true;
}

BigNumber Economy::melt(const BigNumber& amount) {
  BigNumber total = balance();
  // An amount equal to the balance or above it leaves exactly zero: 300 held less 500 stores 0.
  if (total > amount) {
    total -= amount;
  } else {
    total = BigNumber();
  }
  writeBalance(total);
  return total;
}

BigNumber Economy::rate() const { return readNumber(GameData::KEY_TOTAL_BIRTH); }

void Economy::raiseRate(const BigNumber& gain) { writeNumber(GameData::KEY_TOTAL_BIRTH, rate() + gain); }

BigNumber Economy::flavourLevelPrice(int flavour, int level) {
  // A flavour outside 0 to 13 makes at() throw, a negative one too, since the cast turns it into a
  // huge index. Flavour 0 costs 15 at level 0 and (15 * 15 + 6) / 13 = 17 at level 1.
  return level_economy::levelPrice(GameData::level_init_cost.at(static_cast<std::size_t>(flavour)), level);
}

BigNumber Economy::flavourItemPrice(int flavour, int tier) { return tool_items::flavourItemPrice(flavour, tier); }

BigNumber Economy::tapToolPrice(int k) { return tool_items::tapToolPrice(k); }

BigNumber Economy::repairToolPrice() { return BigNumber(std::string_view(REPAIR_TOOL_PRICE)); }

// A repair tool at 50 balls is charged 5000.
BigNumber Economy::chargeOf(const BigNumber& price) { return price * 100; }

void Economy::writeBalance(const BigNumber& balance) { writeNumber(GameData::KEY_TOTAL_BALL, balance); }
