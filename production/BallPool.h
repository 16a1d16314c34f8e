#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

namespace platform {
class BigNumber;
class Node;
class Sprite;
}  // namespace platform

// The balls in the pool: one sprite per whole ball held, up to 100, that
// come out of the machine, wander about the playground, and sink away when
// the balance falls. The listed balls are those that keep wandering; an
// unlisted ball finishes its move and pause, then sinks away.
class BallPool {
 public:
  // Tells whether a new ball plays its sound (balls placed while the factory is built arrive silently).
  using SoundingCallback = std::function<bool()>;

  // Balls are added to layer (not owned).
  BallPool(platform::Node& layer, SoundingCallback sounding);

  // Sets the machine's outlet and the playground around the pool's centre (180 x 135 points).
  void placeAround(platform::Vec2 poolCentre, platform::Vec2 spawnPoint);

  // Brings the number of listed balls one step closer to the balance (hundredths); no new ball during a fatal fault.
  void genSpriteBalls(const platform::BigNumber& balance, bool fatalFault);
  // Fills the pool for a balance without the path out of the machine.
  void initPlaceBall(const platform::BigNumber& balance);
  // A tap's ball out of the machine: listed while there are at most 100, else it sinks at once.
  void addTappedBall();
  // A new ball at the machine's outlet, added to the layer.
  platform::Sprite* getNewBallSprite();
  // Runs the path out of the machine into the pool, then the completion.
  void applyAction(platform::Sprite* ball, std::unique_ptr<platform::Action> completion);
  // One wander step of a listed ball, or the dismissal of an unlisted one.
  void goToPlayground(platform::Sprite* ball);
  // Lets a ball sink to the bottom of the pool and removes it.
  void dismissBall(platform::Sprite* ball);

  const std::vector<platform::Sprite*>& listedBalls() const { return balls_; }
  platform::Vec2 spawnPoint() const { return spawnPoint_; }

 private:
  platform::Vec2 randomPlaygroundPoint() const;
  bool isListed(const platform::Sprite* ball) const;
  // A listed ball's first move: out of the machine, then wandering.
  void releaseListed(platform::Sprite* ball);

  platform::Node& layer_;
  SoundingCallback sounding_;
  std::vector<platform::Sprite*> balls_;
  platform::Vec2 spawnPoint_;
  float playLeft_ = 0;
  float playRight_ = 0;
  float playBottom_ = 0;
  float playTop_ = 0;
};
