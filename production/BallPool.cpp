/*
 * Keeps a crowd of sprites in step with a balance that the caller passes in. The layer owns the
 * sprites, while balls_ holds plain pointers that only mark which of them go on wandering.
 * Retiring a ball therefore takes two stages: its pointer is erased, and the sprite finds this out
 * when its current move ends, sinks and removes itself. The running actions call back into this
 * object, so it must outlive them, and the layer must outlive it.
 */
#include "production/BallPool.h"

#include <algorithm>
#include <string>

#include "platform/bignum/BigNumber.h"
#include "platform/core/Actions.h"
#include "platform/core/Sprite.h"
#include "platform/services/Audio.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"

using platform::BigNumber;

namespace {

constexpr std::size_t kMostListedBalls = 100;

long randomInt() { return platform::services().random().nextInt(); }

// A pause of 0 to 2.99 s between two wander moves.
float randomPause() { return static_cast<float>(randomInt() % 300) / 100; }

}  // namespace

BallPool::BallPool(platform::Node& layer, SoundingCallback sounding) : layer_(layer), sounding_(std::move(sounding)) {}

// Must run before a ball is placed, for the bounds start at zero. A centre of (160, 200) gives x
// from 70 to 250 and y from 90 to 225.
void BallPool::placeAround(platform::Vec2 poolCentre, platform::Vec2 spawnPoint) {
  spawnPoint_ = spawnPoint;
  playLeft_ = poolCentre.x - 90;
  playRight_ = poolCentre.x + 90;
  playBottom_ = poolCentre.y - 110;
  playTop_ = poolCentre.y + 25;
}

platform::Vec2 BallPool::randomPlaygroundPoint() const {
  const float x = playLeft_ + static_cast<float>(randomInt() % static_cast<int>(playRight_ - playLeft_));
  const float y = playBottom_ + static_cast<float>(randomInt() % static_cast<int>(playTop_ - playBottom_));
  return {x, y};
}

bool BallPool::isListed(const platform::Sprite* ball) const {
  return std::find(balls_.begin(), balls_.end(), ball) != balls_.end();
}

platform::Sprite* BallPool::getNewBallSprite() {
  const std::string frame = "img_ball_" + std::to_string(randomInt() % 7) + ".png";
  auto ball = platform::Sprite::createWithSpriteFrameName(frame);
  if (!ball) ball = platform::Sprite::create();
  ball->setPosition(spawnPoint_);
  platform::Sprite* added = layer_.addChild(std::move(ball), 0, "ball");
  // With no callback, or one that answers false, the ball arrives silently.
  if (sounding_ && sounding_()) {
    platform::services().audio().playEffect("Audio/icecream_produce.wav", false, 1.0f, 0.0f, 1.0f);
  }
  return added;
}

void BallPool::applyAction(platform::Sprite* ball, std::unique_ptr<platform::Action> completion) {
  ball->runAction(platform::sequence(platform::moveBy(0.8f, {0, -10}), platform::moveBy(1.0f, {73, 0}),
                                     platform::moveBy(0.5f, {0, -60}), std::move(completion)));
}

// The ball may be listed just after this call, as genSpriteBalls does, because goToPlayground
// looks for it only when the 2.3 s path is over.
void BallPool::releaseListed(platform::Sprite* ball) {
  applyAction(ball, platform::callFunc([this, ball] { goToPlayground(ball); }));
}

void BallPool::goToPlayground(platform::Sprite* ball) {
  if (!isListed(ball)) {
    dismissBall(ball);
    return;
  }
  const platform::Vec2 target = randomPlaygroundPoint();
  const float pause = randomPause();
  // A round takes 4 to 6.99 s, so a wandering ball can stay that long after it was unlisted before
  // it starts to sink.
  ball->runAction(platform::sequence(platform::moveTo(4.0f, target), platform::delayTime(pause),
                                     platform::callFunc([this, ball] { goToPlayground(ball); })));
}

void BallPool::dismissBall(platform::Sprite* ball) {
  const float x = playLeft_ + static_cast<float>(randomInt() % static_cast<int>(playRight_ - playLeft_));
  ball->runAction(platform::sequence(platform::moveTo(2.0f, {x, playBottom_}), platform::removeSelf()));
}

void BallPool::addTappedBall() {
  platform::Sprite* ball = getNewBallSprite();
  // With exactly 100 listed the tap still adds one, and the next genSpriteBalls trims the list
  // back.
  if (balls_.size() <= kMostListedBalls) {
    balls_.push_back(ball);
    releaseListed(ball);
  } else {
    applyAction(ball, platform::callFunc([this, ball] { dismissBall(ball); }));
  }
}

void BallPool::genSpriteBalls(const BigNumber& balance, bool fatalFault) {
  const BigNumber whole = balance / 100;
  // A fatal fault only blocks new balls; the loop below still shrinks the list as the balance
  // falls.
  if (BigNumber(balls_.size()) < whole && !fatalFault) {
    platform::Sprite* ball = getNewBallSprite();
    releaseListed(ball);
    balls_.push_back(ball);
  }
  // Unlisted balls finish their move and pause, then sink away.
  while (!balls_.empty() &&
         (balls_.size() > kMostListedBalls || BigNumber(balls_.size()) > whole || balance == BigNumber())) {
    // The cast comes before the remainder so that the index is unsigned and stays below the list's
    // size.
    const auto index = static_cast<std::size_t>(randomInt()) % balls_.size();
    balls_.erase(balls_.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

void BallPool::initPlaceBall(const BigNumber& balance) {
  const BigNumber whole = balance / 100;
  // Fills in one go: a balance of 750 gives 7 balls, and 50000 gives 100 instead of 500.
  while (BigNumber(balls_.size()) < whole && balls_.size() < kMostListedBalls) {
    platform::Sprite* ball = getNewBallSprite();
    ball->setPosition(randomPlaygroundPoint());
    balls_.push_back(ball);
    ball->runAction(platform::sequence(platform::delayTime(randomPause()),
                                       platform::callFunc([this, ball] { goToPlayground(ball); })));
  }
}
