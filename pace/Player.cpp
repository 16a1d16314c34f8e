/*
 * Turns a strategy into actions, one second of game time at a time. The upkeep comes first
 * (tutorial, faults, repair tools, sharing, gifts), then the buying, and the frames run last, so
 * purchases are decided on the state the previous second left. Actions go through the commands,
 * while their effects are read back from the game's store.
 */
#include "pace/Player.h"

#include <cmath>

#include "pace/GameCommands.h"
#include "pace/HeadlessGame.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"

using platform::BigNumber;

namespace {

// Enough for a greedy player who finds a large balance: more waits for the next second.
constexpr int kMostPurchasesPerSecond = 200;
// The position is the fault kind: it indexes faultSeen_ and is the number given to
// GameCommands::repair, so the order must stay.
const std::array<const char*, 3> kFaultFlags{GameData::KEY_MACH_ERROR, GameData::KEY_CH_ERROR,
                                            GameData::KEY_WATER_ERROR};

// The store counts hundredths; prices are compared in whole balls.
BigNumber balls(const platform::KeyValueStore& store) {
  return readStoredNumber(store, GameData::KEY_TOTAL_BALL) / 100;
}

}  // namespace

Player::Player(const Strategy& strategy, HeadlessGame& game, GameCommands& commands, bool giftServer)
    : strategy_(strategy), game_(game), commands_(commands), tutorial_(game, commands),
      shelf_(strategy.tapsPerSecond), claimsGifts_(giftServer && strategy.claimsGifts) {}

// Call it after the purchase, since it reads the balance and rate from the store as they are now.
Purchase Player::record(const Item& item, const BigNumber& price) const {
  const platform::KeyValueStore& store = game_.store();
  return {game_.elapsedTenths() / HeadlessGame::kFramesPerSecond, item, price, balls(store),
          readStoredNumber(store, GameData::KEY_TOTAL_BIRTH)};
}

void Player::playSecond(std::vector<Purchase>& bought) {
  // Once act says there is nothing left, the tutorial is not asked again.
  if (!tutorialOver_) tutorialOver_ = !tutorial_.act();
  repairFaults();
  keepTools(bought);
  if (strategy_.shares) commands_.share();
  // Until the calendar shows today's gift: a claim can meet a server that does not know the player yet.
  if (claimsGifts_) commands_.claimGift();
  buy(bought);
  tapThroughFrames();
}

void Player::repairFaults() {
  const std::int64_t now = game_.elapsedTenths() / HeadlessGame::kFramesPerSecond;
  for (std::size_t kind = 0; kind < kFaultFlags.size(); ++kind) {
    if (!game_.store().getBool(kFaultFlags[kind])) {
      // A cleared fault forgets its time, so the next one of its kind waits the full delay again.
      faultSeen_[kind].reset();
      continue;
    }
    if (!faultSeen_[kind]) faultSeen_[kind] = now;
    // The tutorial's own chimney fault is the tutorial's to repair.
    if (!tutorialOver_ || !strategy_.repairDelay) continue;
    // With a delay of 30, a fault first seen at second 100 is repaired from 130 on, and tried
    // again each second while its flag stays set.
    if (static_cast<double>(now - *faultSeen_[kind]) >= *strategy_.repairDelay) {
      commands_.repair(static_cast<int>(kind));
    }
  }
}

void Player::keepTools(std::vector<Purchase>& bought) {
  if (strategy_.keptTools <= 0) return;
  const BigNumber toolPrice = Economy::repairToolPrice();
  for (int kind = 0; kind < Economy::REPAIR_TOOL_COUNT; ++kind) {
    const char* key = Economy::REPAIR_TOOL_KEYS[static_cast<std::size_t>(kind)];
    while (game_.store().getInteger(key) < strategy_.keptTools && balls(game_.store()) >= toolPrice) {
      auto charged = commands_.buyRepairTool(kind);
      // A refused purchase leaves the count as it was, so going on would loop forever.
      if (!charged) break;
      bought.push_back(record({Item::Kind::RepairTool, kind, game_.store().getInteger(key)}, *charged));
    }
  }
}

// With 100 balls and offers at 80 and 150, the dearer being better value, the greedy player takes
// the one at 80 and the other buys nothing yet.
std::optional<Offer> Player::choose(const std::vector<Offer>& offers) const {
  const BigNumber balance = balls(game_.store());
  std::optional<Offer> best;
  for (const Offer& offer : offers) {
    if (offer.gain == BigNumber()) continue;
    if (offer.item.kind == Item::Kind::PowerItem && !strategy_.buysPowerItems) continue;
    // The greedy player looks only at what it can pay for now.
    if (strategy_.buying == Strategy::Buying::Greedy && offer.price > balance) continue;
    if (!best || betterValue(offer, *best)) best = offer;
  }
  // The saver waits for its pick rather than buying anything else.
  if (best && best->price > balance) return std::nullopt;
  return best;
}

std::optional<BigNumber> Player::purchase(const Item& item) {
  switch (item.kind) {
    case Item::Kind::Level:
      return commands_.buyLevel(item.index);
    case Item::Kind::PowerItem:
      return commands_.buyFlavourTier(item.index);
    case Item::Kind::TapTool:
      return commands_.buyTapTool();
    case Item::Kind::RepairTool:
      return commands_.buyRepairTool(item.index);
  }
  return std::nullopt;
}

void Player::buy(std::vector<Purchase>& bought) {
  const bool shopOpen = game_.shopTabEnabled();
  for (int i = 0; i < kMostPurchasesPerSecond; ++i) {
    // Offers are worked out anew after each purchase, as it changes the balance and the store.
    const std::optional<Offer> pick = choose(shelf_.offers(game_.store(), shopOpen));
    if (!pick) return;
    const std::optional<BigNumber> charged = purchase(pick->item);
    // A refusal ends the second's buying; the same pick would likely come up again.
    if (!charged) return;
    bought.push_back(record(pick->item, *charged));
  }
}

void Player::tapThroughFrames() {
  const auto perFrame = std::lround(strategy_.tapsPerSecond * 1000 / HeadlessGame::kFramesPerSecond);
  for (int frame = 0; frame < HeadlessGame::kFramesPerSecond; ++frame) {
    // Fractions of a tap carry over between frames and seconds. At 3 taps a second and ten frames,
    // each frame adds 300, so taps fall in frames 4, 7 and 10 and nothing is left over.
    tapCredit_ += perFrame;
    for (; tapCredit_ >= 1000; tapCredit_ -= 1000) game_.tapPool();
    game_.play(1);
  }
}
