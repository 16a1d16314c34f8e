#include "production/ProductionEngine.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/services/Clock.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/ShareBoost.h"
#include "state/StateChange.h"
#include "state/TutorialStep.h"
#include "state/Utils.h"

using platform::BigNumber;

namespace {

constexpr double kTickSeconds = 0.1;
constexpr float kBallStepSeconds = 1.0f;
// The balance that ends the tapping lesson: 15 balls.
constexpr int kTapLessonHundredths = 1500;

platform::KeyValueStore& store() { return platform::services().store(); }

// How many ball steps a second the pool gets at a production rate.
int ballStepsPerSecond(const BigNumber& rate) {
  // Made once: the pool asks on every frame.
  static const std::array<BigNumber, 5> kStepRates{BigNumber(100), BigNumber(1000), BigNumber(10000),
                                                   BigNumber(100000), BigNumber(1000000)};
  for (std::size_t steps = 0; steps < kStepRates.size(); ++steps) {
    if (rate <= kStepRates[steps]) return static_cast<int>(steps) + 1;
  }
  return 6;
}


std::string firstRecordText(const platform::LocalTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", now.year, now.month, now.day, now.hour, now.minute);
  return text;
}

}  // namespace

ProductionEngine::ProductionEngine()
    : balance_(numbers_.read(store(), GameData::KEY_TOTAL_BALL)), shownBalance_(balance_) {}

void ProductionEngine::advance(float dt) {
  ballStepTimer_ += dt;
  tickTimer_ += dt;
}

const BigNumber& ProductionEngine::refresh() {
  const bool changed = watch_.changed(store());
  if (changed) {
    storedRate_ = numbers_.read(store(), GameData::KEY_TOTAL_BIRTH);
    balance_ = numbers_.read(store(), GameData::KEY_TOTAL_BALL);
    boostEnd_ = share_boost::savedEnd(store());
  }
  // The share boost follows the wall clock, even across time in the background.
  const std::int64_t now = platform::services().clock().unixSeconds();
  const bool boosting =
      share_boost::stateAt(share_boost::endAsOf(boostEnd_, now), now) == share_boost::State::Boosting;
  if (changed || boosting != boosting_) {
    rate_ = boosting ? storedRate_ * 3 / 2 : storedRate_;
    boosting_ = boosting;
  }
  return rate_;
}

bool ProductionEngine::ballStepDue(const BigNumber& rate) {
  static const BigNumber kSlowRate(10);
  if (rate < kSlowRate) {
    // At a slow rate the pool follows only a change of whole balls; an
    // unchanged balance, the usual case, needs no division to tell.
    if (ballStepTimer_ <= kBallStepSeconds || balance_ == shownBalance_ || balance_ / 100 == shownBalance_ / 100) {
      return false;
    }
    shownBalance_ = balance_;
  } else if (ballStepTimer_ <= kBallStepSeconds / static_cast<float>(ballStepsPerSecond(rate))) {
    return false;
  }
  ballStepTimer_ = 0;
  return true;
}

std::optional<std::string> ProductionEngine::tickIfDue(const BigNumber& rate) {
  if (static_cast<double>(tickTimer_) <= kTickSeconds) return std::nullopt;
  tickTimer_ = 0;
  return runTick(rate);
}

std::optional<std::string> ProductionEngine::runTick(const BigNumber& rate) {
  // The statistic and the balance it explains are saved together; a game
  // running faster than real time saves a stretch of ticks at once.
  const StateChange change(platform::Durability::Grouped);
  const std::uint64_t before = change.store().revision();
  // Idle play (no rate, a battery fault, melting an empty stock) ticks ten
  // times a second over a store that none of its ticks changes.
  if (idleTick_ && idleTick_->revision == before && idleTick_->rate == rate && idleTick_->balance == balance_) {
    return idleTick_->label;
  }
  std::optional<std::string> label = produce(rate);
  if (change.store().revision() == before) {
    idleTick_ = IdleTick{before, rate, balance_, label};
  } else {
    idleTick_.reset();
  }
  return label;
}

std::optional<std::string> ProductionEngine::produce(const BigNumber& rate) {
  platform::KeyValueStore& saved = store();
  const bool chimney = saved.getBool(GameData::KEY_CH_ERROR);
  const bool water = saved.getBool(GameData::KEY_WATER_ERROR);

  BigNumber amount = rate;
  if (saved.getBool(GameData::KEY_MACH_ERROR)) amount = rate / 2;
  if (saved.getBool(GameData::KEY_BATTERY_ERROR)) amount = BigNumber();
  if (chimney && water) {
    amount = rate / 10 + rate / 100;
  } else if (chimney) {
    amount = rate / 10;
  } else if (water) {
    amount = rate;
  }

  std::optional<std::string> label;
  if (amount != BigNumber() && (chimney || water)) {
    // Melting: counted and shown only while there is stock to lose.
    if (balance_ > BigNumber()) {
      label = Utils::lossText(amount);
      addToStatistic(saved, GameData::KEY_DISMISS_BALL, amount);
    }
  } else {
    // The same amount tick after tick, while nothing is bought: formatted once.
    if (!rateLabel_ || rateLabel_->amount != amount) rateLabel_ = RateLabel{amount, Utils::rateText(amount)};
    label = rateLabel_->text;
    addToStatistic(saved, GameData::KEY_AUTO_BALL, amount);
  }
  increaseCount(amount);
  return label;
}

void ProductionEngine::increaseCount(BigNumber amount) {
  const StateChange change;
  platform::KeyValueStore& saved = change.store();
  Economy economy(saved, numbers_);
  // A machine fault halves every amount credited here, taps included; a tick
  // arrives already halved once (counted so in the statistics), so during the
  // fault a tick reaches the balance at a quarter of the rate.
  if (saved.getBool(GameData::KEY_MACH_ERROR)) amount = amount / 2;
  if (!saved.getBool(GameData::KEY_CH_ERROR) && !saved.getBool(GameData::KEY_WATER_ERROR)) {
    balance_ = economy.credit(amount);
  } else {
    balance_ = economy.melt(amount);
  }

  if (balance_ > numbers_.read(saved, GameData::KEY_MAX_BALL)) numbers_.write(saved, GameData::KEY_MAX_BALL, balance_);
  if (balance_ >= BigNumber(100) && saved.getString(GameData::KEY_FIRST_RECORD).empty()) {
    saved.setString(GameData::KEY_FIRST_RECORD, firstRecordText(platform::services().clock().localTime()));
  }
  if (saved.getInteger(GameData::KEY_TUTORIAL_STEP) == TutorialStep::TAP_FIFTEEN_BALLS &&
      balance_ >= BigNumber(kTapLessonHundredths)) {
    saved.setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::DRAWER_HINT_PAGE);
    if (tapLessonDone_) tapLessonDone_();
  }
}

void ProductionEngine::addToStatistic(platform::KeyValueStore& to, const char* key, const BigNumber& amount) {
  numbers_.write(to, key, numbers_.read(to, key) + amount);
}

BigNumber ProductionEngine::tapYield() const {
  // Whole balls per tap by the level of the tap tools; higher levels keep the
  // last, and a negative one (only an edited save has it) is no tool bought.
  static const std::array<const char*, 7> yields{"1", "5", "20", "400", "10000", "1000000", "100000000"};
  const int level = store().getInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP));
  const int index = std::clamp(level, 0, static_cast<int>(yields.size()) - 1);
  return BigNumber(std::string_view(yields[static_cast<std::size_t>(index)]));
}

void ProductionEngine::creditTap(const BigNumber& perTap) {
  const BigNumber amount = perTap * 100;
  const StateChange change;
  addToStatistic(change.store(), GameData::KEY_CLICK_BALL, amount);
  increaseCount(amount);
}
