#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/bignum/BigNumber.h"
#include "platform/core/Action.h"
#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "platform/services/Audio.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Button;
class Label;
class Sprite;
class Touch;
struct TouchEvent;
}  // namespace platform

// The factory: it turns the stored production rate into ice cream ten times
// a second, turns taps on the pool into ice cream, runs machine faults and
// their repairs, keeps the production statistics, and shows the balance as
// balls in the pool. It keeps no state of its own that matters: the balance
// and rate are re-read from the store on every frame.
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
  ~BallLayer() override;
  bool init() override;

  // Stores (a copy of) the production screen's callables, replacing the previous ones.
  void setGame(Game game) { game_ = std::move(game); }

  // One frame of the production engine.
  void update(float dt) override;
  // Credits (or, during a chimney or water fault, debits) an amount in hundredths of a ball.
  void increaseCount(platform::BigNumber amount);
  // One tap's production: a ball, the "+n" label and the credit; nothing during a fault.
  void increaseBalls();
  // Claims a touch that starts on the pool while tapping is allowed.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // A claimed touch ended: one tap, wherever the finger was lifted.
  void touchEnded(platform::Touch& touch, platform::TouchEvent& event);

  // ----- Faults -----
  // Breaks out a random fault: machine 35 %, chimney 32 %, water 33 %.
  void issue_start();
  // Starts (on) or ends a fault; a held repair tool prevents a fault and is used up.
  void saveError(const std::string& flagKey, const std::string& toolKey, const std::string& soundFile, bool on);
  // True during a chimney, water or battery fault (the machine fault is tested apart).
  bool anyFatelError() const;
  // The repair buttons' touch handlers; each acts when a touch ends on its button.
  void fix_mach(platform::Widget* sender, platform::TouchEventType type);
  void fix_chimney(platform::Widget* sender, platform::TouchEventType type);
  void fix_water(platform::Widget* sender, platform::TouchEventType type);
  // The wrench animation shown on a fixing icon; the arguments are carried along only.
  std::unique_ptr<platform::Action> run_fixing_icon(const std::string& flagKey, const std::string& toolKey,
                                                    const std::string& soundFile, bool on);

  // ----- Balls -----
  // Brings the number of listed balls one step closer to the balance.
  void genSpriteBalls();
  // Fills the pool when the layer is created, without the path out of the machine.
  void initPlaceBall();
  // A new ball at the machine's outlet, added to the layer.
  platform::Sprite* getNewBallSprite();
  // Runs the path out of the machine into the pool, then the completion.
  void applyAction(platform::Sprite* ball, std::unique_ptr<platform::Action> completion);
  // One wander step of a listed ball, or the dismissal of an unlisted one.
  void goToPlayground(platform::Sprite* ball);
  // Lets a ball sink to the bottom of the pool and removes it.
  void dismissBall(platform::Sprite* ball);

  // ----- Tutorial -----
  // The tutorial confirm button's click.
  void confirmTutorial();

  // The listed balls (those that keep wandering).
  const std::vector<platform::Sprite*>& listedBalls() const { return balls_; }
  platform::Vec2 ballSpawnPoint() const { return ballSpawnPoint_; }
  platform::Sprite* pool() const { return pool_; }

  const char* className() const override { return "BallLayer"; }

 private:
  struct FaultNodes {
    platform::Sprite* picture = nullptr;
    platform::Sprite* animation = nullptr;
    platform::Sprite* fixingIcon = nullptr;
    platform::Button* button = nullptr;
  };
  enum TutorialPage { kPage1, kPage2, kPage4, kPage5, kPage6, kPage7, kPageCount };

  using ScoreLabels = std::pair<std::unique_ptr<platform::Label>, std::unique_ptr<platform::Label>>;
  ScoreLabels makeScoreLabels();
  const platform::Sprite* addContainerAndScoreBar(ScoreLabels labels);
  void buildFactory(const platform::Sprite* container);
  void buildRepairButtons();
  void buildTutorial();
  void showStoredTutorialStep(int step);
  void listenForTaps();
  void addLogo();

  void runTutorialTransitionsOfFrame(int step);
  void runProductionTick(const platform::BigNumber& rate);
  void checkStoredFaultsOnce();
  void runFaultGenerator(int step);
  void runFaultAutoClear(int step);
  void showFaultState(int step);
  // A repair button's work: the wrench, the end of that kind's fault, one more repair counted.
  void repair(int kind);

  float randomDelay() const;
  platform::Vec2 randomPlaygroundPoint() const;
  bool isListed(const platform::Sprite* ball) const;
  void showPage(TutorialPage page, bool shown);
  void showError(bool shown);

  // Engine state (the store holds the rest).
  platform::BigNumber balance_;
  platform::BigNumber shownBalance_;
  float tickTimer_ = 0;
  float spriteTimer_ = 0;
  float faultStartTimer_ = 0;
  float faultStartDelay_ = 0;
  float autoClearTimer_ = 0;
  float autoClearDelay_ = 0;
  platform::Audio::EffectId faultSoundId_ = 0;
  bool faultCheckDone_ = false;
  Game game_;

  // Layout.
  platform::Vec2 visibleOrigin_;
  platform::Size visibleSize_;
  std::vector<platform::Sprite*> balls_;
  platform::Label* balanceLabel_ = nullptr;
  platform::Label* rateLabel_ = nullptr;
  platform::Vec2 ballSpawnPoint_;
  platform::Sprite* pool_ = nullptr;
  float playLeft_ = 0;
  float playRight_ = 0;
  float playBottom_ = 0;
  float playTop_ = 0;
  std::array<FaultNodes, 3> faults_;
  platform::Button* tutConfirmButton_ = nullptr;
  std::array<platform::Sprite*, kPageCount> tutPages_{};
  platform::Sprite* tutHand_ = nullptr;
};
