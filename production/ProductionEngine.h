#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"
#include "state/StoreWatch.h"
#include "state/StoredNumberCache.h"

// The production engine without any node: the production tick ten times a
// second, the crediting of amounts (and the melting during a chimney or
// water fault), tap yields, the share boost and the production statistics.
// The balance and the rate live in the store and are re-read on the first
// frame after it changed.
class ProductionEngine {
 public:
  // Told when the balance reaches 15 balls during the tapping lesson (the step has moved on).
  using TapLessonDoneCallback = std::function<void()>;

  // Starts from the stored balance.
  ProductionEngine();

  // Stores (a copy of) the callback, replacing the previous one.
  void setTapLessonDoneCallback(TapLessonDoneCallback callback) { tapLessonDone_ = std::move(callback); }

  // Adds a frame's time to the tick and ball-step timers.
  void advance(float dt);
  // Re-reads the balance once the store changed and returns the rate producing
  // now: the stored rate, x 3/2 while the share boost lasts. Valid until the next call.
  const platform::BigNumber& refresh();
  // True when the pool is due a ball step at this rate; restarts the step timer then.
  bool ballStepDue(const platform::BigNumber& rate);
  // Runs the production tick once more than 0.1 s has passed; returns the rate label's new text, if any.
  std::optional<std::string> tickIfDue(const platform::BigNumber& rate);
  // One production tick at a rate; returns the rate label's new text, none while melting an empty stock.
  std::optional<std::string> runTick(const platform::BigNumber& rate);

  // Credits (or, during a chimney or water fault, debits) an amount in hundredths of a ball.
  void increaseCount(platform::BigNumber amount);
  // Whole balls one tap yields at the stored tap-tool level.
  platform::BigNumber tapYield() const;
  // Credits a tap that yielded perTap whole balls and counts it.
  void creditTap(const platform::BigNumber& perTap);

  // The balance in hundredths as last read or written.
  const platform::BigNumber& balance() const { return balance_; }

 private:
  // A tick that changed nothing stored, and what it ran on: the same tick
  // over the same store changes nothing either, and shows the same label.
  struct IdleTick {
    std::uint64_t revision;
    platform::BigNumber rate;
    platform::BigNumber balance;
    std::optional<std::string> label;
  };
  // The rate label's text for the amount a tick produced.
  struct RateLabel {
    platform::BigNumber amount;
    std::string text;
  };

  // The tick itself: credits or melts one tick's amount, counts it, and returns the label's text.
  std::optional<std::string> produce(const platform::BigNumber& rate);
  // Adds amount to the statistic of key.
  void addToStatistic(platform::KeyValueStore& to, const char* key, const platform::BigNumber& amount);

  StoreWatch watch_;
  // The balance, the rate and the statistics, parsed once while only the engine changes them.
  StoredNumberCache numbers_;
  platform::BigNumber storedRate_;
  // The end of the share boost as saved.
  std::int64_t boostEnd_ = 0;
  bool boosting_ = false;
  platform::BigNumber rate_;
  std::optional<IdleTick> idleTick_;
  std::optional<RateLabel> rateLabel_;
  platform::BigNumber balance_;
  // The balance the pool last followed at a slow rate.
  platform::BigNumber shownBalance_;
  float tickTimer_ = 0;
  float ballStepTimer_ = 0;
  TapLessonDoneCallback tapLessonDone_;
};
