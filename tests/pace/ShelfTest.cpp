/*
 * Holds one long-lived shelf against a newly built one. The same store is changed step by step,
 * and after each step both shelves are asked for their offers, which must read alike. Whatever the
 * kept shelf remembers between calls must therefore never show in its answer.
 */
#include "pace/Shelf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/MemoryStore.h"
#include "state/GameData.h"

namespace {

// Flattens each offer to one line of text, so that a failed comparison prints readable lines.
std::vector<std::string> described(const std::vector<Offer>& offers) {
  std::vector<std::string> lines;
  for (const Offer& offer : offers) {
    lines.push_back(itemCode(offer.item) + " " + offer.price.toString() + " " + offer.gain.toString());
  }
  return lines;
}

TEST(Shelf, AShelfAskedAgainAfterEachChangeOffersWhatANewShelfOffers) {
  platform::MemoryStore store;
  store.setInteger(GameData::rowLevelKey(0), 3);
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"nothing", [] {}},
      {"a level bought", [&] { store.setInteger(GameData::rowLevelKey(0), 4); }},
      {"the next flavour opened", [&] { store.setInteger(GameData::rowLevelKey(1), 1); }},
      {"a power item bought", [&] { store.setInteger(GameData::toolLevelKey(0), 1); }},
      {"a tap tool bought", [&] { store.setInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP), 2); }},
      {"the balance alone", [&] { store.setString(GameData::KEY_TOTAL_BALL, "123456789"); }},
      {"a level taken back", [&] { store.setInteger(GameData::rowLevelKey(0), 1); }},
  };
  Shelf kept(5);
  // The changes pile up in one store and are not undone between rounds. The second round therefore
  // starts with row 0 at level 1, and its "nothing" step changes only the shop flag.
  for (const bool shopOpen : {true, false}) {
    for (const auto& [name, change] : changes) {
      change();
      Shelf fresh(5);
      const std::vector<std::string> expected = described(fresh.offers(store, shopOpen));
      EXPECT_EQ(described(kept.offers(store, shopOpen)), expected) << name << (shopOpen ? ", shop open" : "");
    }
  }
  Shelf fresh(5);
  // Without this the loop would also pass if both shelves ignored the flag.
  EXPECT_NE(described(kept.offers(store, true)), described(fresh.offers(store, false)))
      << "the shop's items come and go with the shop";
}

}  // namespace
