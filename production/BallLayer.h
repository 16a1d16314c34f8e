#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bignum/BigNumber.h"
#include "platform/core/Action.h"
#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "platform/widgets/Widget.h"
#include "production/BallPool.h"
#include "production/FactoryLayout.h"
#include "production/FactoryTutorial.h"
#include "production/FaultEngine.h"
#include "production/ProductionEngine.h"
#include "state/StoreWatch.h"

namespace platform {
class Sprite;
class Touch;
struct TouchEvent;
}  // namespace platform

// The factory screen: it shows the production engine's balance and rate,
// turns taps on the pool into ice cream, shows the machine faults with their
// repair buttons, the balls in the pool and its tutorial pages. The work is
// done by its parts (ProductionEngine, FaultEngine, BallPool,
// FactoryTutorial, FactoryLayout); the methods below are their entry points.
class BallLayer : public platform::Layer {
 public:
  // What the production screen does for the factory; an empty callable does nothing.
  struct Game {
    // Shows or hides the tab bar's fault indicator.
    std::function<void(bool shown)> showError;
    // Enables the tab buttons the tutorial step allows.
    std::function<void()> updateTab;
    // Lets the player open the flavour drawer.
    std::function<void()> unlockDrawer;
    // Shows the production screen's last tutorial page.
    std::function<void()> showTut8;
  };

  // A new factory layer, or null when it cannot be built.
  static std::unique_ptr<BallLayer> create();
  BallLayer();
  ~BallLayer() override;
  bool init() override;

  // Stores (a copy of) the production screen's callables, replacing the previous ones.
  void setGame(Game game) { game_ = std::move(game); }

  // One frame of the production engine.
  void update(float dt) override;
  // Credits (or, during a chimney or water fault, debits) an amount in hundredths of a ball.
  void increaseCount(platform::BigNumber amount) { engine_.increaseCount(std::move(amount)); }
  // One tap's production: a ball, the "+n" label and the credit; nothing during a fault.
  void increaseBalls();
  // Claims a touch that starts on the pool while tapping is allowed.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // A claimed touch ended: one tap, wherever the finger was lifted.
  void touchEnded(platform::Touch& touch, platform::TouchEvent& event);

  // ----- Faults -----
  // Breaks out a random fault: machine 35 %, chimney 32 %, water 33 %.
  void issue_start() { faults_.issue_start(); }
  // Starts (on) or ends a fault; a held repair tool prevents a fault and is used up.
  void saveError(const std::string& flagKey, const std::string& toolKey, const std::string& soundFile, bool on) {
    faults_.saveError(flagKey, toolKey, soundFile, on);
  }
  // True during a chimney, water or battery fault (the name's spelling is the one callers know).
  bool anyFatelError() const { return faults_.anyFatelError(); }
  // The repair buttons' touch handlers; each acts when a touch ends on its button.
  void fix_mach(platform::Widget* sender, platform::TouchEventType type);
  void fix_chimney(platform::Widget* sender, platform::TouchEventType type);
  void fix_water(platform::Widget* sender, platform::TouchEventType type);
  // The wrench animation shown on a fixing icon; the arguments are carried along only.
  std::unique_ptr<platform::Action> run_fixing_icon(const std::string& flagKey, const std::string& toolKey,
                                                    const std::string& soundFile, bool on);

  // ----- Balls -----
  // Brings the number of listed balls one step closer to the balance.
  void genSpriteBalls() { balls_.genSpriteBalls(engine_.balance(), faults_.anyFatelError()); }
  // Fills the pool when the layer is created, without the path out of the machine.
  void initPlaceBall() { balls_.initPlaceBall(engine_.balance()); }
  // A new ball at the machine's outlet, added to the layer.
  platform::Sprite* getNewBallSprite() { return balls_.getNewBallSprite(); }
  // Runs the path out of the machine into the pool, then the completion.
  void applyAction(platform::Sprite* ball, std::unique_ptr<platform::Action> completion) {
    balls_.applyAction(ball, std::move(completion));
  }
  // One wander step of a listed ball, or the dismissal of an unlisted one.
  void goToPlayground(platform::Sprite* ball) { balls_.goToPlayground(ball); }
  // Lets a ball sink to the bottom of the pool and removes it.
  void dismissBall(platform::Sprite* ball) { balls_.dismissBall(ball); }

  // ----- Tutorial -----
  // Builds the factory's tutorial pages, its hand and its confirm button into
  // pages, a node the owner draws above everything else of the screen (the
  // drawer's handle too) at the same place as this layer.
  void placeTutorial(platform::Node& pages);
  // The tutorial confirm button's click.
  void confirmTutorial() { tutorial_.confirm(); }

  // The listed balls (those that keep wandering).
  const std::vector<platform::Sprite*>& listedBalls() const { return balls_.listedBalls(); }
  platform::Vec2 ballSpawnPoint() const { return balls_.spawnPoint(); }
  platform::Sprite* pool() const { return layout_.pool(); }

  const char* className() const override { return "BallLayer"; }

 private:
  void connectParts();
  void showStoredFaults();
  void listenForTaps();
  // A repair button's work: the wrench, the end of that kind's fault, one more repair counted.
  void repair(int kind);
  // The pictures, animations and repair buttons as the stored faults are.
  void showFaultState(int step);
  void callGame(const std::function<void()> Game::*call) const;

  // The fault engine comes first: its timers draw their delays before anything else is made.
  FaultEngine faults_;
  ProductionEngine engine_;
  FactoryLayout layout_;
  // The balance the score bar shows; none before the first frame.
  std::optional<platform::BigNumber> balanceShown_;
  // The tutorial step as the frame's start last read it, read again once the store changed.
  StoreWatch stepWatch_;
  int step_ = 0;
  BallPool balls_;
  FactoryTutorial tutorial_;
  Game game_;
};
