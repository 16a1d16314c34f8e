/*
 * Wires the factory's parts together and drives them from two sources: the frame clock and
 * touches. init builds the nodes in a fixed order, then schedules update, which advances
 * production and faults, picks one tutorial step for the frame and finally redraws balance and
 * fault state. A tap passes touchBegan, then increaseBalls adds a ball and a label and credits the
 * engine. A repair button's handler ends in repair, which starts the wrench and ends the fault.
 * Faults and the tutorial step live in the key-value store, which these paths share.
 */
#include "production/BallLayer.h"

#include "platform/core/Actions.h"
#include "platform/core/Animation.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/FaultKind.h"
#include "state/GameData.h"
#include "state/StateChange.h"
#include "state/TutorialStep.h"
#include "state/Utils.h"

namespace {

constexpr platform::Color4B kTapLabelColour{255, 26, 146, 255};

platform::KeyValueStore& store() { return platform::services().store(); }
// Reads the store directly, so touch handlers see a step saved since the frame began, unlike the
// cached step_.
int tutorialStep() { return store().getInteger(GameData::KEY_TUTORIAL_STEP); }

}  // namespace

std::unique_ptr<BallLayer> BallLayer::create() { return platform::makeNode<BallLayer>(); }

// The callback reads faults_, which is declared before balls_ and so already exists here. It is
// asked per ball, so balls placed during init stay silent.
BallLayer::BallLayer() : layout_(*this), balls_(*this, [this] { return faults_.storedFaultsRestored(); }) {}

BallLayer::~BallLayer() = default;

// The order matters: the pool is placed from the container's height and scale, the balls need the
// pool's position and outlet, and stored faults need the nodes addMachine made.
bool BallLayer::init() {
  if (!Layer::init()) return false;
  connectParts();
  layout_.addContainerAndScore();
  layout_.addMachine();
  balls_.placeAround(layout_.pool()->position(), layout_.ballSpawnPoint());
  showStoredFaults();
  initPlaceBall();
  // Handlers are picked by fault kind, so they must stay in the order machine, chimney, water.
  layout_.addRepairButtons({[this](platform::Widget* sender, platform::TouchEventType type) { fix_mach(sender, type); },
                            [this](platform::Widget* sender, platform::TouchEventType type) { fix_chimney(sender, type); },
                            [this](platform::Widget* sender, platform::TouchEventType type) { fix_water(sender, type); }});
  listenForTaps();
  layout_.addLogo();
  scheduleUpdate();
  return true;
}

// Call after init, since the button pointer is null until then. It also stays null if the button
// could not be created, and the point (0, 0) is passed instead.
void BallLayer::placeTutorial(platform::Node& pages) {
  const platform::Button* chimneyButton = layout_.faultNodes(kChimney).button;
  tutorial_.build(pages, layout_.layoutRect().centre(), chimneyButton ? chimneyButton->position() : platform::Vec2{});
}

// Takes a pointer to the member rather than the callable itself, so a later setGame takes effect
// without wiring the tutorial again.
void BallLayer::callGame(const std::function<void()> Game::*call) const {
  if (game_.*call) (game_.*call)();
}

void BallLayer::connectParts() {
  // The owner's callables are read when used, so setGame may come after init.
  faults_.setShowErrorCallback([this](bool shown) {
    if (game_.showError) game_.showError(shown);
  });
  engine_.setTapLessonDoneCallback([this] { tutorial_.showTapLessonDone(); });
  tutorial_.setCalls({[this] { callGame(&Game::unlockDrawer); }, [this] { callGame(&Game::updateTab); },
                      [this] { callGame(&Game::showTut8); },
                      [this] {
                        const FaultKind& chimney = kFaultKinds[kChimney];
                        saveError(chimney.flagKey, chimney.toolKey, chimney.sound, true);
                      }});
}

// Touches only the kinds stored as broken; the others keep the visibility they were built with
// until the first showFaultState.
void BallLayer::showStoredFaults() {
  for (std::size_t kind = 0; kind < kFaultKinds.size(); ++kind) {
    if (!store().getBool(kFaultKinds[kind].flagKey)) continue;
    FaultNodes& nodes = layout_.faultNodes(static_cast<int>(kind));
    nodes.animation->setVisible(true);
    nodes.picture->setVisible(false);
  }
}

void BallLayer::listenForTaps() {
  auto listener = std::make_unique<platform::TouchListener>();
  // Touches on the pool still reach other listeners.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) {
    return touchBegan(touch, event);
  };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchEnded(touch, event); };
  addTouchListener(std::move(listener));
}

void BallLayer::update(float dt) {
  engine_.advance(dt);
  faults_.advance(dt);
  const platform::BigNumber& rate = engine_.refresh();
  // The copy below keeps one step for the whole frame: a step saved by runFrameTransitions takes
  // effect in the next one.
  if (stepWatch_.changed(store())) step_ = tutorialStep();
  const int step = step_;
  tutorial_.runFrameTransitions(step);
  if (engine_.ballStepDue(rate)) genSpriteBalls();
  if (auto text = engine_.tickIfDue(rate)) layout_.showRate(*text);
  faults_.restoreStoredFaultsOnce();
  faults_.runOutbreak(step);
  faults_.runAutoClear(step);
  // Formatted only when it changed: most frames of idle play carry no tick.
  if (balanceShown_ != engine_.balance()) {
    layout_.showBalance(Utils::balanceText(engine_.balance()));
    balanceShown_ = engine_.balance();
  }
  // Comes last so that it draws from flags read after this frame's restore, outbreak and
  // auto-clear.
  showFaultState(step);
}

void BallLayer::showFaultState(int step) {
  const FaultFlags& stored = faults_.flags();
  // A battery fault has no picture here, but it does bring up the repair buttons. One fault of any
  // kind shows all of them, not just its own.
  bool anyFault = stored.battery;
  for (std::size_t kind = 0; kind < kFaultKinds.size(); ++kind) {
    const bool broken = stored.kinds[kind];
    anyFault = anyFault || broken;
    FaultNodes& nodes = layout_.faultNodes(static_cast<int>(kind));
    nodes.animation->setVisible(broken);
    nodes.picture->setVisible(!broken);
  }
  tutorial_.showHandWhileChimneyBroken(step, stored.kinds[kChimney]);
  for (FaultNodes& nodes : layout_.allFaultNodes()) {
    if (nodes.button) nodes.button->setVisible(anyFault);
  }
}

bool BallLayer::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  // The production screen that holds the factory must be shown too.
  if (!isVisible() || !parent() || !parent()->isVisible()) return false;
  if (tutorialStep() <= TutorialStep::FIRST_PAGE) return false;
  // The pool's box where it is drawn, 5 points wider on the left; touch and box
  // are both in this layer's points (y up), so they match on screens of any shape.
  const platform::Rect pool = layout_.pool()->boundingBox();
  const platform::Vec2 point = convertToNodeSpace(touch.location());
  // Edges count as inside. With a pool drawn from x = 50 to 270, a touch from 45 to 270 is
  // accepted.
  return point.x >= pool.minX() - 5 && point.x <= pool.maxX() && point.y >= pool.minY() && point.y <= pool.maxY();
}

void BallLayer::touchEnded(platform::Touch&, platform::TouchEvent&) { increaseBalls(); }

void BallLayer::increaseBalls() {
  if (faults_.anyFault()) return;
  balls_.addTappedBall();
  // The same amount is shown and credited, so the label matches what the balance gains.
  const platform::BigNumber perTap = engine_.tapYield();
  auto label = platform::Label::createWithSystemFont(Utils::tapText(perTap), 18);
  label->setTextColor(kTapLabelColour);
  // The outlet is 63 points left of the pool's centre, so adding 73 puts the label 10 points right
  // of it.
  label->setPosition(ballSpawnPoint() + platform::Vec2{73, -70});
  platform::Label* shown = addChild(std::move(label), 0, "tapLabel");
  // Rising and fading run together for half a second; removal must follow them, or each tap would
  // leave an invisible label behind.
  shown->runAction(platform::sequence(platform::spawn(platform::moveBy(0.5f, {0, 10}), platform::fadeOut(0.5f)),
                                      platform::removeSelf()));
  engine_.creditTap(perTap);
}

std::unique_ptr<platform::Action> BallLayer::run_fixing_icon(const std::string&, const std::string&,
                                                             const std::string&, bool) {
  // Five frames of 0.3 s, played twice, take 3 s; with the fade the run lasts 3.5 s.
  auto frames = platform::Animation::fromFrameNames(
      platform::Stage::current().spriteFrames(),
      {"icon_fixing_1.png", "icon_fixing_2.png", "icon_fixing_3.png", "icon_fixing_4.png", "icon_fixing_5.png"},
      0.3f);
  return platform::sequence(platform::repeat(platform::animate(frames), 2), platform::fadeOut(0.5f),
                            platform::callFunc([] {}));
}

void BallLayer::repair(int kind) {
  const FaultKind& fault = kFaultKinds[static_cast<std::size_t>(kind)];
  if (platform::Sprite* icon = layout_.faultNodes(kind).fixingIcon) {
    // Every run starts fully opaque, even over one that is still fading.
    icon->stopAllActions();
    icon->setOpacity(255);
    icon->runAction(run_fixing_icon(fault.flagKey, fault.toolKey, fault.sound, false));
  }
  // Does not wait for the wrench: the fault ends at once while the icon plays on, and this happens
  // even without an icon.
  faults_.repair(kind);
}

void BallLayer::fix_mach(platform::Widget*, platform::TouchEventType type) {
  // A press also reports other touch phases; acting on the end alone gives one repair per press.
  if (type == platform::TouchEventType::Ended) repair(kMachine);
}

void BallLayer::fix_water(platform::Widget*, platform::TouchEventType type) {
  if (type == platform::TouchEventType::Ended) repair(kWater);
}

void BallLayer::fix_chimney(platform::Widget*, platform::TouchEventType type) {
  if (type != platform::TouchEventType::Ended) return;
  // The lesson's next step is saved with the repair it asked for.
  const StateChange change;
  // The tutorial can refuse the repair at the current step; then the fault stays and no wrench is
  // shown.
  if (!tutorial_.letChimneyRepair(tutorialStep())) return;
  repair(kChimney);
}
