// The balls in the pool: one sprite per whole ball held, up to 100, that
// come out of the machine, wander, and sink away when the balance falls.
#include "platform/core/Actions.h"
#include "platform/core/Sprite.h"
#include "platform/services/Audio.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "production/BallLayer.h"

#include <algorithm>
#include <string>

using platform::BigNumber;

namespace {

// increaseBalls tests the same bound as a plain 100, so the two must change together.
constexpr std::size_t kMostListedBalls = 100;

long randomInt() { return platform::services().random().nextInt(); }

// A pause of 0 to 2.99 s between two wander moves.
float randomPause() { return static_cast<float>(randomInt() % 300) / 100; }

}  // namespace

platform::Vec2 BallLayer::randomPlaygroundPoint() const {
  // Steps in whole points from the left edge, the right edge left out. The bounds must lie at
  // least a point apart, or the remainder would divide by zero.
  const float x = playLeft_ + static_cast<float>(randomInt() % static_cast<int>(playRight_ - playLeft_));
  const float y = playBottom_ + static_cast<float>(randomInt() % static_cast<int>(playTop_ - playBottom_));
  return {x, y};
}

bool BallLayer::isListed(const platform::Sprite* ball) const {
  return std::find(balls_.begin(), balls_.end(), ball) != balls_.end();
}

// The layer owns the sprite; the returned pointer does not. A missing frame gives an empty sprite,
// so the callers still get a ball.
platform::Sprite* BallLayer::getNewBallSprite() {
  const std::string frame = "img_ball_" + std::to_string(randomInt() % 7) + ".png";
  auto ball = platform::Sprite::createWithSpriteFrameName(frame);
  if (!ball) ball = platform::Sprite::create();
  ball->setPosition(ballSpawnPoint_);
  platform::Sprite* added = addChild(std::move(ball), 0, "ball");
  // Balls placed while the factory is built arrive silently.
  if (faultCheckDone_) platform::services().audio().playEffect("Audio/icecream_produce.wav", false, 1.0f, 0.0f, 1.0f);
  return added;
}

// The path takes 2.3 s and ends 73 points to the right of its start and 70 below it.
void BallLayer::applyAction(platform::Sprite* ball, std::unique_ptr<platform::Action> completion) {
  ball->runAction(platform::sequence(platform::moveBy(0.8f, {0, -10}), platform::moveBy(1.0f, {73, 0}),
                                     platform::moveBy(0.5f, {0, -60}), std::move(completion)));
}

void BallLayer::goToPlayground(platform::Sprite* ball) {
  // Looked up anew after each move, so erasing a ball from balls_ is enough to retire it.
  if (!isListed(ball)) {
    dismissBall(ball);
    return;
  }
  const platform::Vec2 target = randomPlaygroundPoint();
  const float pause = randomPause();
  ball->runAction(platform::sequence(platform::moveTo(4.0f, target), platform::delayTime(pause),
                                     platform::callFunc([this, ball] { goToPlayground(ball); })));
}

// Meant for balls that are not in balls_: removeSelf takes the sprite away, and a listed pointer
// would be left dangling.
void BallLayer::dismissBall(platform::Sprite* ball) {
  const float x = playLeft_ + static_cast<float>(randomInt() % static_cast<int>(playRight_ - playLeft_));
  ball->runAction(platform::sequence(platform::moveTo(2.0f, {x, playBottom_}), platform::removeSelf()));
}

void BallLayer::genSpriteBalls() {
  const BigNumber whole = balance_ / 100;
  // Growth is one ball a call, while shrinking takes all surplus balls at once: a balance of 350
  // with 1 listed adds one, a fall to 120 with 3 listed unlists two.
  if (BigNumber(balls_.size()) < whole && !anyFatelError()) {
    platform::Sprite* ball = getNewBallSprite();
    applyAction(ball, platform::callFunc([this, ball] { goToPlayground(ball); }));
    balls_.push_back(ball);
  }
  // Unlisted balls finish their move and pause, then sink away.
  while (!balls_.empty() &&
         (balls_.size() > kMostListedBalls || BigNumber(balls_.size()) > whole || balance_ == BigNumber())) {
    // With 100 listed and more owned, the ball just added makes 101 and a random one is retired,
    // so a full pool keeps changing.
    const auto index = static_cast<std::size_t>(randomInt()) % balls_.size();
    balls_.erase(balls_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void BallLayer::initPlaceBall() {
  const BigNumber whole = balance_ / 100;
  while (BigNumber(balls_.size()) < whole && balls_.size() < kMostListedBalls) {
    platform::Sprite* ball = getNewBallSprite();
    ball->setPosition(randomPlaygroundPoint());
    balls_.push_back(ball);
    // Pauses of their own keep the balls from all setting off together.
    ball->runAction(platform::sequence(platform::delayTime(randomPause()),
                                       platform::callFunc([this, ball] { goToPlayground(ball); })));
  }
}
