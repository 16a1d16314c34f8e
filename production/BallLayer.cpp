// Building the factory: labels, container, pool, machine parts, repair
// buttons and tutorial pages, laid out in points from the visible area.
#include "production/BallLayer.h"

#include "platform/core/Actions.h"
#include "platform/core/Animation.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/FaultKind.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"

using platform::Size;
using platform::Sprite;
using platform::Vec2;

namespace {

constexpr platform::Color3B kScoreColour{255, 255, 0};
constexpr float kAnimationFrameSeconds = 0.3f;

// Scales a picture so that it covers exactly width x height points.
void scaleTo(platform::Node& node, float width, float height) {
  node.setScaleX(width / node.contentSize().width);
  node.setScaleY(height / node.contentSize().height);
}

}  // namespace

std::unique_ptr<BallLayer> BallLayer::create() { return platform::makeNode<BallLayer>(); }

BallLayer::~BallLayer() = default;

bool BallLayer::init() {
  if (!Layer::init()) return false;
  platform::Stage& stage = platform::Stage::current();
  balance_ = readStoredNumber(platform::services().store(), GameData::KEY_TOTAL_BALL);
  shownBalance_ = balance_;
  visibleOrigin_ = stage.visibleOrigin();
  visibleSize_ = stage.visibleSize();

  ScoreLabels labels = makeScoreLabels();
  autoClearDelay_ = randomDelay();
  faultStartDelay_ = randomDelay();
  buildFactory(addContainerAndScoreBar(std::move(labels)));
  buildRepairButtons();
  listenForTaps();
  addLogo();
  buildTutorial();
  scheduleUpdate();
  return true;
}

BallLayer::ScoreLabels BallLayer::makeScoreLabels() {
  const float centreX = visibleOrigin_.x + visibleSize_.width / 2;
  const float middleY = visibleOrigin_.y + visibleSize_.height / 2;
  auto balance = platform::Label::createWithSystemFont("88888", 16);
  balance->setColor(kScoreColour);
  const float height = balance->contentSize().height;
  balance->setPosition(centreX, middleY - 130 - height / 2);
  auto rate = platform::Label::createWithSystemFont("", 16);
  rate->setColor(kScoreColour);
  rate->setPosition(centreX, middleY - 130 - 1.5f * height);
  balance->setName("balanceLabel");
  rate->setName("rateLabel");
  return {std::move(balance), std::move(rate)};
}

const Sprite* BallLayer::addContainerAndScoreBar(ScoreLabels labels) {
  const float centreX = visibleOrigin_.x + visibleSize_.width / 2;
  const float middleY = visibleOrigin_.y + visibleSize_.height / 2;
  auto container = Sprite::create("bg_game_container.png");
  if (container) {
    scaleTo(*container, 250, 360);
    container->setPosition(centreX, visibleOrigin_.y + 60 + 180);
  }
  Sprite* containerSprite = container ? addChild(std::move(container), 0, "container") : nullptr;
  if (auto scoreBar = platform::NineSliceSprite::createWithSpriteFrameName("ball_score_bar_bg.png")) {
    scoreBar->setContentSize({220, 50});
    scoreBar->setPosition(centreX, middleY - 150);
    addChild(std::move(scoreBar), 1, "scoreBar");
  }
  // The labels sit on the score bar.
  balanceLabel_ = addChild(std::move(labels.first), 1);
  rateLabel_ = addChild(std::move(labels.second), 1);
  return containerSprite;
}

void BallLayer::buildFactory(const Sprite* container) {
  const float centreX = visibleOrigin_.x + visibleSize_.width / 2;
  const float middleY = visibleOrigin_.y + visibleSize_.height / 2;
  // The pool sits at the bottom of the container, 3 image pixels above its lower edge.
  auto pool = Sprite::create("bg_game_ball_pool.png");
  if (!pool) pool = Sprite::create();
  pool->setName("pool");
  if (pool->hasPicture()) scaleTo(*pool, 220, 260);
  const float containerHeight = container ? container->contentSize().height : 366;
  const float containerScale = container ? container->scaleY() : 1;
  pool->setPosition(centreX, middleY - (containerHeight - 6) * containerScale / 2 + 130);

  const Vec2 poolCentre = pool->position();
  playLeft_ = poolCentre.x - 90;
  playRight_ = poolCentre.x + 90;
  playBottom_ = poolCentre.y - 110;
  playTop_ = poolCentre.y + 25;
  platform::log("pool size: %fx%f", pool->contentSize().width * pool->scaleX(),
                pool->contentSize().height * pool->scaleY());
  platform::log("pool position: %f, %f", poolCentre.x, poolCentre.y);
  platform::log("pool scale: %f, %f", pool->scaleX(), pool->scaleY());

  const auto makePicture = [](const char* frame, float width, float height, Vec2 at) {
    auto picture = Sprite::createWithSpriteFrameName(frame);
    if (!picture) picture = Sprite::create();
    picture->setAnchorPoint({0, 0});
    if (picture->hasPicture()) scaleTo(*picture, width, height);
    picture->setPosition(at);
    return picture;
  };
  auto machine = makePicture("anim_mach_01.png", 139, 67, {poolCentre.x - 110 + 10, poolCentre.y + 130 - 15});
  auto chimney = makePicture("anim_chimney_01.png", 93, 118, machine->position() + Vec2{115, -15});
  auto water = makePicture("game_water_nor.png", 83, 86, chimney->position() + Vec2{8, 0});
  faults_[kChimney].picture = addChild(std::move(chimney), 0, "chimneyPicture");
  faults_[kWater].picture = addChild(std::move(water), 0, "waterPicture");

  std::array<std::unique_ptr<Sprite>, 3> animations;
  const std::array<const char*, 3> animationNames{"machineAnimation", "chimneyAnimation", "waterAnimation"};
  for (int kind : {kMachine, kChimney, kWater}) {
    const Sprite& picture = kind == kMachine ? *machine : *faults_[static_cast<std::size_t>(kind)].picture;
    auto animation = Sprite::create();
    animation->setName(animationNames[static_cast<std::size_t>(kind)]);
    animation->setAnchorPoint({0, 0});
    animation->setScaleX(picture.scaleX());
    animation->setScaleY(picture.scaleY());
    animation->setPosition(picture.position());
    const FaultKind& fault = kFaultKinds[static_cast<std::size_t>(kind)];
    auto frames = platform::Animation::fromFrameNames(platform::Stage::current().spriteFrames(),
                                                      {fault.animation.begin(), fault.animation.end()},
                                                      kAnimationFrameSeconds);
    if (!frames->frames.empty()) animation->runAction(platform::repeatForever(platform::animate(frames)));
    animation->setVisible(kind == kChimney);
    animations[static_cast<std::size_t>(kind)] = std::move(animation);
  }

  const auto makeFixingIcon = [](const char* name, Vec2 at) {
    auto icon = Sprite::create();
    icon->setName(name);
    icon->setPosition(at);
    return icon;
  };
  auto machineIcon = makeFixingIcon("machineFixingIcon", machine->position() + Vec2{30, 60});
  auto waterIcon = makeFixingIcon("waterFixingIcon", faults_[kWater].picture->position() + Vec2{65, 70});
  auto chimneyIcon = makeFixingIcon("chimneyFixingIcon", faults_[kChimney].picture->position() + Vec2{10, 100});

  // The machine's outlet, at the upper left of the pool (the horizontal scale is meant).
  ballSpawnPoint_ = {poolCentre.x - 110 + 47, poolCentre.y + pool->contentSize().height * pool->scaleX() / 2 - 11};

  faults_[kChimney].animation = addChild(std::move(animations[kChimney]));
  faults_[kWater].animation = addChild(std::move(animations[kWater]));
  faults_[kMachine].picture = addChild(std::move(machine), 0, "machinePicture");
  faults_[kMachine].animation = addChild(std::move(animations[kMachine]));
  pool_ = addChild(std::move(pool));
  faults_[kMachine].fixingIcon = addChild(std::move(machineIcon));
  faults_[kWater].fixingIcon = addChild(std::move(waterIcon));
  faults_[kChimney].fixingIcon = addChild(std::move(chimneyIcon));

  faultCheckDone_ = false;
  faultSoundId_ = 0;
  const platform::KeyValueStore& store = platform::services().store();
  for (FaultNodes& nodes : faults_) {
    const FaultKind& fault = kFaultKinds[static_cast<std::size_t>(&nodes - faults_.data())];
    if (!store.getBool(fault.flagKey)) continue;
    nodes.animation->setVisible(true);
    nodes.picture->setVisible(false);
  }
  initPlaceBall();
}

void BallLayer::buildRepairButtons() {
  const float centreX = visibleOrigin_.x + visibleSize_.width / 2;
  const float y = visibleOrigin_.y + visibleSize_.height / 2 + 92;
  const std::array<float, 3> offsets{-70, 0, 70};
  const std::array<const char*, 3> names{"machineRepairButton", "chimneyRepairButton", "waterRepairButton"};
  using Handler = void (BallLayer::*)(platform::Widget*, platform::TouchEventType);
  const std::array<Handler, 3> handlers{&BallLayer::fix_mach, &BallLayer::fix_chimney, &BallLayer::fix_water};
  for (int kind : {kWater, kChimney, kMachine}) {
    const auto index = static_cast<std::size_t>(kind);
    auto button = platform::Button::create(kFaultKinds[index].button, kFaultKinds[index].buttonPressed);
    if (!button) continue;
    button->setScale(1.2f);
    button->setPosition(centreX + offsets[index], y);
    button->addTouchEventListener(
        [this, handler = handlers[index]](platform::Widget* sender, platform::TouchEventType type) {
          (this->*handler)(sender, type);
        });
    faults_[index].button = addChild(std::move(button), 0, names[index]);
  }
}

void BallLayer::listenForTaps() {
  auto listener = std::make_unique<platform::TouchListener>();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) {
    return touchBegan(touch, event);
  };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchEnded(touch, event); };
  addTouchListener(std::move(listener));
}

void BallLayer::addLogo() {
  const float centreX = visibleOrigin_.x + visibleSize_.width / 2;
  if (auto logo = Sprite::createWithSpriteFrameName("game_bg_logo.png")) {
    logo->setScale(0.8f);
    // The logo hangs from the top of the visible area (its origin is left out on purpose).
    logo->setPosition(centreX, visibleSize_.height - logo->contentSize().height / 2);
    addChild(std::move(logo), 0, "logo");
  }
}

void BallLayer::buildTutorial() {
  const Vec2 centre = visibleOrigin_ + Vec2{visibleSize_.width / 2, visibleSize_.height / 2};
  auto confirm = platform::Button::create("btn_tut_confirm.png", "btn_tut_confirm_pre.png");
  if (confirm) {
    confirm->setScale(0.6f);
    confirm->setPosition(centre + Vec2{0, -65});
    confirm->addClickEventListener([this](platform::Widget*) { confirmTutorial(); });
  }

  const auto addPage = [&](TutorialPage page, const char* file) {
    auto sprite = Sprite::create(file);
    if (!sprite) return;
    sprite->setVisible(false);
    sprite->setPosition(centre);
    tutPages_[page] = addChild(std::move(sprite), 2, file);
  };
  addPage(kPage1, "tut_page_1.png");
  addPage(kPage2, "tut_page_2.png");
  addPage(kPage4, "tut_page_4.png");
  if (auto hand = Sprite::createWithSpriteFrameName("tut_hand.png")) {
    hand->setAnchorPoint({0.5f, 1});
    hand->setVisible(false);
    if (faults_[kChimney].button) hand->setPosition(faults_[kChimney].button->position());
    tutHand_ = addChild(std::move(hand), 2, "tutHand");
  }
  addPage(kPage5, "tut_page_5.png");
  addPage(kPage6, "tut_page_6.png");
  addPage(kPage7, "tut_page_7.png");

  if (confirm) tutConfirmButton_ = confirm.get();
  showStoredTutorialStep(platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP));
  if (confirm) addChild(std::move(confirm), 2, "tutConfirmButton");
}

void BallLayer::showStoredTutorialStep(int step) {
  const auto pageOfStep = [](int stored) -> int {
    switch (stored) {
      case 0: return kPage1;
      case 2: return kPage2;
      case 6: return kPage4;
      case 8: return kPage5;
      case 10: return kPage6;
      case 11: return kPage7;
      default: return -1;
    }
  };
  const int page = pageOfStep(step);
  if (page >= 0) showPage(static_cast<TutorialPage>(page), true);
  if (step == 9 && tutHand_) tutHand_->setVisible(true);
  if (tutConfirmButton_) tutConfirmButton_->setVisible(page >= 0);
}

void BallLayer::showPage(TutorialPage page, bool shown) {
  if (tutPages_[page]) tutPages_[page]->setVisible(shown);
}
