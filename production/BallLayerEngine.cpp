// The production engine: the per-frame update, the production tick, the
// crediting of amounts, and taps on the pool.
#include <array>
#include <cstdio>

#include "platform/core/Actions.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Touch.h"
#include "platform/services/Clock.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/BallLayer.h"
#include "state/GameData.h"
#include "state/StateChange.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"

using platform::BigNumber;

namespace {

// A tick credits the whole rate, so the rate is an amount per tick in hundredths of a ball: 10
// makes about 100 hundredths, or one ball, a second.
constexpr double kTickSeconds = 0.1;
constexpr float kSpriteStepSeconds = 1.0f;
constexpr platform::Color4B kTapLabelColour{255, 26, 146, 255};

// Whole balls per tap by the level of the tap tools; higher levels keep the last.
BigNumber tapYield(int toolLevel) {
  static const std::array<const char*, 7> yields{"1", "5", "20", "400", "10000", "1000000", "100000000"};
  const int index = toolLevel >= 0 && toolLevel < 7 ? toolLevel : 6;
  return BigNumber(std::string_view(yields[static_cast<std::size_t>(index)]));
}

// How many ball steps a second the pool gets at a production rate.
int spriteStepsPerSecond(const BigNumber& rate) {
  // Each bound belongs to the lower step: a rate of 1000 gives 2 steps a second, 1001 gives 3.
  if (rate <= BigNumber(100)) return 1;
  if (rate <= BigNumber(1000)) return 2;
  if (rate <= BigNumber(10000)) return 3;
  if (rate <= BigNumber(100000)) return 4;
  if (rate <= BigNumber(1000000)) return 5;
  return 6;
}

void addToStatistic(platform::KeyValueStore& store, const char* key, const BigNumber& amount) {
  writeStoredNumber(store, key, readStoredNumber(store, key) + amount);
}

std::string firstRecordText(const platform::LocalTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", now.year, now.month, now.day, now.hour, now.minute);
  return text;
}

}  // namespace

// The order matters: the balance is loaded first, the tick then changes it, the fault steps may
// flip flags, and the balance label and fault pictures come last so that they show this frame's
// result.
void BallLayer::update(float dt) {
  platform::KeyValueStore& store = platform::services().store();
  spriteTimer_ += dt;
  tickTimer_ += dt;
  faultStartTimer_ += dt;
  autoClearTimer_ += dt;

  BigNumber rate = readStoredNumber(store, GameData::KEY_TOTAL_BIRTH);
  // Loaded anew each frame because other code, such as confirmTutorial, writes the stored total
  // without touching balance_.
  balance_ = readStoredNumber(store, GameData::KEY_TOTAL_BALL);

  // Read before the transitions and kept for the whole frame: when they move 7 on to 8, the fault
  // calls below still get 7.
  const int step = store.getInteger(GameData::KEY_TUTORIAL_STEP);
  runTutorialTransitionsOfFrame(step);

  // The share boost follows the wall clock, even across time in the background.
  const std::int64_t now = platform::services().clock().unixSeconds();
  const std::int64_t boostEnd = std::strtoll(store.getString(GameData::KEY_SHARE_POWER, "0").c_str(), nullptr, 10);
  // Raised before the rate is compared below, so the boost also speeds up the pool: 8 becomes 12
  // and leaves the slow branch.
  if (now < boostEnd) rate = rate * 3 / 2;

  if (rate < BigNumber(10)) {
    // Below one ball a second the pool moves only when the count of whole balls has changed: 199
    // to 200 does it, 200 to 250 does not. The timer runs on meanwhile, so a change after a long
    // wait is shown at once.
    if (spriteTimer_ > kSpriteStepSeconds && balance_ / 100 != shownBalance_ / 100) {
      shownBalance_ = balance_;
      spriteTimer_ = 0;
      genSpriteBalls();
    }
  } else if (spriteTimer_ > kSpriteStepSeconds / static_cast<float>(spriteStepsPerSecond(rate))) {
    spriteTimer_ = 0;
    genSpriteBalls();
  }

  if (static_cast<double>(tickTimer_) > kTickSeconds) {
    // Time beyond the tick length is dropped, so a long frame yields one tick, not several.
    tickTimer_ = 0;
    runProductionTick(rate);
  }

  checkStoredFaultsOnce();
  runFaultGenerator(step);
  runFaultAutoClear(step);
  balanceLabel_->setString(Utils::balanceText(balance_));
  showFaultState(step);
}

void BallLayer::runProductionTick(const BigNumber& rate) {
  platform::KeyValueStore& store = platform::services().store();
  const bool chimney = store.getBool(GameData::KEY_CH_ERROR);
  const bool water = store.getBool(GameData::KEY_WATER_ERROR);

  BigNumber amount = rate;
  if (store.getBool(GameData::KEY_MACH_ERROR)) amount = rate / 2;
  if (store.getBool(GameData::KEY_BATTERY_ERROR)) amount = BigNumber();
  // Melting replaces what the lines above chose, even the battery's zero: with both flags set, a
  // rate of 1000 gives 100 + 10 = 110.
  if (chimney && water) {
    amount = rate / 10 + rate / 100;
  } else if (chimney) {
    amount = rate / 10;
  } else if (water) {
    amount = rate;
  }

  if (amount != BigNumber() && (chimney || water)) {
    // Melting: counted and shown only while there is stock to lose.
    if (balance_ > BigNumber()) rateLabel_->setString(Utils::lossText(amount));
  } else {
    rateLabel_->setString(Utils::rateText(amount));
  }
  // The statistic and the balance it explains are saved together.
  const StateChange change;
  // The same test as for the label keeps text and statistic in agreement. balance_ is still the
  // stock from before this tick.
  if (amount != BigNumber() && (chimney || water)) {
    if (balance_ > BigNumber()) addToStatistic(store, GameData::KEY_DISMISS_BALL, amount);
  } else {
    addToStatistic(store, GameData::KEY_AUTO_BALL, amount);
  }
  // The amount is passed without a sign; increaseCount reads the flags itself to add or subtract.
  increaseCount(amount);
}

// Applies an amount in hundredths to the stored total, then carries out what hangs on the new
// balance: the highest balance, the first record and a tutorial step, all in one change.
void BallLayer::increaseCount(BigNumber amount) {
  const StateChange change;
  platform::KeyValueStore& store = change.store();
  balance_ = readStoredNumber(store, GameData::KEY_TOTAL_BALL);
  if (store.getBool(GameData::KEY_MACH_ERROR)) amount = amount / 2;
  if (!store.getBool(GameData::KEY_CH_ERROR) && !store.getBool(GameData::KEY_WATER_ERROR)) {
    balance_ += amount;
  } else if (balance_ > amount) {
    balance_ -= amount;
  } else {
    // A loss stops at zero: 300 less 500 leaves 0.
    balance_ = BigNumber();
  }
  writeStoredNumber(store, GameData::KEY_TOTAL_BALL, balance_);

  if (balance_ > readStoredNumber(store, GameData::KEY_MAX_BALL)) {
    writeStoredNumber(store, GameData::KEY_MAX_BALL, balance_);
  }
  // 100 hundredths are the first whole ball; the date is written only while none is stored.
  if (balance_ >= BigNumber(100) && store.getString(GameData::KEY_FIRST_RECORD).empty()) {
    store.setString(GameData::KEY_FIRST_RECORD, firstRecordText(platform::services().clock().localTime()));
  }
  // 1500 hundredths are 15 balls. Moving the step to 2 keeps this from running again.
  if (store.getInteger(GameData::KEY_TUTORIAL_STEP) == 1 && balance_ >= BigNumber(1500)) {
    showPage(kPage2, true);
    if (tutConfirmButton_) tutConfirmButton_->setVisible(true);
    store.setInteger(GameData::KEY_TUTORIAL_STEP, 2);
  }
}

bool BallLayer::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  // The production screen that holds the factory must be shown too.
  if (!isVisible() || !parent() || !parent()->isVisible()) return false;
  if (platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP) <= 0) return false;
  // The pool's box in view coordinates (y down), 5 points wider on the left.
  const platform::Vec2 point = touch.locationInView();
  const float width = pool_->contentSize().width * pool_->scaleX();
  const float height = pool_->contentSize().height * pool_->scaleY();
  const float centreX = pool_->position().x;
  // Node positions count up from the bottom, so y is flipped to match the touch: at a height of
  // 480, 180 becomes 300.
  const float centreY = visibleSize_.height - pool_->position().y;
  return point.x >= centreX - width / 2 - 5 && point.x <= centreX + width / 2 && point.y >= centreY - height / 2 &&
         point.y <= centreY + height / 2;
}

void BallLayer::touchEnded(platform::Touch&, platform::TouchEvent&) { increaseBalls(); }

void BallLayer::increaseBalls() {
  platform::KeyValueStore& store = platform::services().store();
  if (store.getBool(GameData::KEY_CH_ERROR) || store.getBool(GameData::KEY_WATER_ERROR) ||
      store.getBool(GameData::KEY_MACH_ERROR) || store.getBool(GameData::KEY_BATTERY_ERROR)) {
    return;
  }
  platform::Sprite* ball = getNewBallSprite();
  // A tap may list a 101st ball, which the next genSpriteBalls trims again. Beyond that a ball is
  // never listed and sinks right after its path.
  if (balls_.size() <= 100) {
    balls_.push_back(ball);
    applyAction(ball, platform::callFunc([this, ball] { goToPlayground(ball); }));
  } else {
    applyAction(ball, platform::callFunc([this, ball] { dismissBall(ball); }));
  }

  const BigNumber perTap = tapYield(store.getInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP)));
  auto label = platform::Label::createWithSystemFont(Utils::tapText(perTap), 18);
  label->setTextColor(kTapLabelColour);
  // The offset is the sum of applyAction's moves, so the text appears where the ball's path ends.
  label->setPosition(ballSpawnPoint_.x + 73, ballSpawnPoint_.y - 70);
  platform::Label* shown = addChild(std::move(label), 0, "tapLabel");
  shown->runAction(platform::sequence(platform::spawn(platform::moveBy(0.5f, {0, 10}), platform::fadeOut(0.5f)),
                                      platform::removeSelf()));

  // The label shows whole balls while the balance counts hundredths: 20 balls are credited as
  // 2000.
  const BigNumber amount = perTap * 100;
  const StateChange change;
  addToStatistic(store, GameData::KEY_CLICK_BALL, amount);
  increaseCount(amount);
}
