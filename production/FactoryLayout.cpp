// The factory's layout: what goes where, in design points from the layout
// area (the visible area of a 9:16 screen, centred in any other screen's),
// and in which order the parts are added (later ones draw on top).
#include "production/FactoryLayout.h"

#include "platform/core/Actions.h"
#include "platform/core/Animation.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/Log.h"
#include "platform/widgets/Button.h"

using platform::Sprite;
using platform::Vec2;

namespace {

constexpr platform::Color3B kScoreColour{255, 255, 0};
constexpr float kScoreFontSize = 16;
// The score bar leaves its two lines 22.5 points of height each (45 below a
// rim of 5 at its top) and 200 points across inside its rim.
constexpr float kScoreLineHeight = 22.5f;
constexpr float kScoreLineWidth = 200;
constexpr float kScoreBarBelowCentre = 150;
constexpr float kSmallestScoreFontSize = 8;
constexpr float kAnimationFrameSeconds = 0.3f;
// A machine part placed from the pool's centre rather than from another part.
constexpr int kFromPool = -1;

// Where one kind of fault's nodes go. Its picture is placed from the pool's
// centre or from another kind's picture; its fault animation covers the
// picture; its fixing icon is placed from the picture, its repair button
// from the visible centre.
struct PartPlacement {
  const char* pictureName;
  platform::Size pictureSize;
  int placedFrom;
  Vec2 offset;
  const char* animationName;
  const char* iconName;
  Vec2 iconOffset;
  const char* buttonName;
  float buttonOffsetX;
};

// By kind: machine, chimney, water. The machine starts 10 points right of
// the pool's left edge and 15 below its top edge.
constexpr std::array<PartPlacement, kFaultKinds.size()> kPlacements{{
    {"machinePicture", {139, 67}, kFromPool, {-110 + 10, 130 - 15}, "machineAnimation", "machineFixingIcon", {30, 60},
     "machineRepairButton", -70},
    {"chimneyPicture", {93, 118}, kMachine, {115, -15}, "chimneyAnimation", "chimneyFixingIcon", {10, 100},
     "chimneyRepairButton", 0},
    {"waterPicture", {83, 86}, kChimney, {8, 0}, "waterAnimation", "waterFixingIcon", {65, 70}, "waterRepairButton",
     70},
}};
constexpr float kRepairButtonsAboveCentre = 92;

enum class Part { Picture, Animation, FixingIcon, Pool };
struct Addition {
  Part part;
  int kind;
};
// The drawing order: the pool draws over the machine, the fixing icons over the pool.
constexpr std::array<Addition, 10> kDrawingOrder{{{Part::Picture, kChimney},
                                                  {Part::Picture, kWater},
                                                  {Part::Animation, kChimney},
                                                  {Part::Animation, kWater},
                                                  {Part::Picture, kMachine},
                                                  {Part::Animation, kMachine},
                                                  {Part::Pool, kMachine},
                                                  {Part::FixingIcon, kMachine},
                                                  {Part::FixingIcon, kWater},
                                                  {Part::FixingIcon, kChimney}}};
constexpr std::array<int, kFaultKinds.size()> kButtonOrder{kWater, kChimney, kMachine};

// Scales a picture so that it covers exactly width x height points.
void scaleTo(platform::Node& node, float width, float height) {
  node.setScaleX(width / node.contentSize().width);
  node.setScaleY(height / node.contentSize().height);
}

std::unique_ptr<platform::Label> scoreLabel(const char* text, float fontSize, const std::string& name) {
  auto label = platform::Label::createWithSystemFont(text, fontSize);
  label->setColor(kScoreColour);
  label->setName(name);
  return label;
}

// The score font: 16 points, or less where the font's lines are taller than the bar leaves them.
float scoreFontSize() {
  float size = kScoreFontSize;
  auto probe = platform::Label::createWithSystemFont("88888", size);
  while (probe->contentSize().height > kScoreLineHeight && size > kSmallestScoreFontSize) {
    size -= 0.5f;
    probe->setSystemFontSize(size);
  }
  return size;
}

// Shows a text on the score bar, shrunk where it is wider than the bar leaves it.
void showOnScoreBar(platform::Label& label, const std::string& text) {
  label.setString(text);
  label.shrinkToWidth(kScoreLineWidth);
}

// The kind's fault animation over its picture, running for ever; only the chimney's starts shown.
std::unique_ptr<Sprite> faultAnimation(int kind, const Sprite& picture) {
  const auto index = static_cast<std::size_t>(kind);
  auto animation = Sprite::create();
  animation->setName(kPlacements[index].animationName);
  animation->setAnchorPoint({0, 0});
  animation->setScaleX(picture.scaleX());
  animation->setScaleY(picture.scaleY());
  animation->setPosition(picture.position());
  const FaultKind& fault = kFaultKinds[index];
  auto frames = platform::Animation::fromFrameNames(platform::Stage::current().spriteFrames(),
                                                    {fault.animation.begin(), fault.animation.end()},
                                                    kAnimationFrameSeconds);
  if (!frames->frames.empty()) animation->runAction(platform::repeatForever(platform::animate(frames)));
  animation->setVisible(kind == kChimney);
  return animation;
}

}  // namespace

FactoryLayout::FactoryLayout(platform::Node& layer) : layer_(layer), area_(platform::Stage::current().layoutRect()) {}

void FactoryLayout::addContainerAndScore() {
  const Vec2 centre = area_.centre();
  const float fontSize = scoreFontSize();
  auto balance = scoreLabel("88888", fontSize, "balanceLabel");
  const float height = balance->contentSize().height;
  // The two lines stand centred on the score bar, clear of both its edges.
  const float barY = centre.y - kScoreBarBelowCentre;
  balance->setPosition(centre.x, barY + height / 2);
  auto rate = scoreLabel("", fontSize, "rateLabel");
  rate->setPosition(centre.x, barY - height / 2);

  if (auto container = Sprite::create("bg_game_container.png")) {
    scaleTo(*container, 250, 360);
    // Its bottom edge lies 60 above the layout area's.
    container->setPosition(centre.x, area_.minY() + 60 + 180);
    container_ = layer_.addChild(std::move(container), 0, "container");
  }
  if (auto scoreBar = platform::NineSliceSprite::createWithSpriteFrameName("ball_score_bar_bg.png")) {
    scoreBar->setContentSize({220, 50});
    scoreBar->setPosition(centre.x, centre.y - kScoreBarBelowCentre);
    layer_.addChild(std::move(scoreBar), 1, "scoreBar");
  }
  // The labels sit on the score bar.
  balanceLabel_ = layer_.addChild(std::move(balance), 1);
  rateLabel_ = layer_.addChild(std::move(rate), 1);
}

void FactoryLayout::showBalance(const std::string& text) { showOnScoreBar(*balanceLabel_, text); }

void FactoryLayout::showRate(const std::string& text) { showOnScoreBar(*rateLabel_, text); }

void FactoryLayout::addMachine() {
  const Vec2 centre = area_.centre();
  auto pool = Sprite::create("bg_game_ball_pool.png");
  if (!pool) pool = Sprite::create();
  pool->setName("pool");
  if (pool->hasPicture()) scaleTo(*pool, 220, 260);
  // The pool sits at the bottom of the container, 3 image pixels above its lower edge.
  const float containerHeight = container_ ? container_->contentSize().height : 366;
  const float containerScale = container_ ? container_->scaleY() : 1;
  pool->setPosition(centre.x, centre.y - (containerHeight - 6) * containerScale / 2 + 130);
  const Vec2 poolCentre = pool->position();
  // The game's own log lines of the pool, kept word for word.
  platform::debugLog("pool size: %fx%f", pool->contentSize().width * pool->scaleX(),
                     pool->contentSize().height * pool->scaleY());
  platform::debugLog("pool position: %f, %f", poolCentre.x, poolCentre.y);
  platform::debugLog("pool scale: %f, %f", pool->scaleX(), pool->scaleY());
  // The machine's outlet, at the upper left of the pool (the horizontal scale is meant).
  ballSpawnPoint_ = {poolCentre.x - 110 + 47, poolCentre.y + pool->contentSize().height * pool->scaleX() / 2 - 11};

  std::array<std::unique_ptr<Sprite>, kFaultKinds.size()> pictures;
  for (std::size_t kind = 0; kind < pictures.size(); ++kind) {
    const PartPlacement& place = kPlacements[kind];
    auto picture = Sprite::createWithSpriteFrameName(kFaultKinds[kind].picture);
    if (!picture) picture = Sprite::create();
    picture->setName(place.pictureName);
    picture->setAnchorPoint({0, 0});
    if (picture->hasPicture()) scaleTo(*picture, place.pictureSize.width, place.pictureSize.height);
    const Vec2 from =
        place.placedFrom == kFromPool ? poolCentre : pictures[static_cast<std::size_t>(place.placedFrom)]->position();
    picture->setPosition(from + place.offset);
    pictures[kind] = std::move(picture);
  }
  addInDrawingOrder(pictures, std::move(pool));
}

void FactoryLayout::addInDrawingOrder(std::array<std::unique_ptr<Sprite>, kFaultKinds.size()>& pictures,
                                      std::unique_ptr<Sprite> poolSprite) {
  std::array<std::unique_ptr<Sprite>, kFaultKinds.size()> animations;
  for (std::size_t kind = 0; kind < animations.size(); ++kind) {
    animations[kind] = faultAnimation(static_cast<int>(kind), *pictures[kind]);
  }
  for (const Addition& addition : kDrawingOrder) {
    const auto kind = static_cast<std::size_t>(addition.kind);
    FaultNodes& nodes = faults_[kind];
    switch (addition.part) {
      case Part::Picture:
        nodes.picture = layer_.addChild(std::move(pictures[kind]));
        break;
      case Part::Animation:
        nodes.animation = layer_.addChild(std::move(animations[kind]));
        break;
      case Part::Pool:
        pool_ = layer_.addChild(std::move(poolSprite));
        break;
      case Part::FixingIcon: {
        auto icon = Sprite::create();
        icon->setName(kPlacements[kind].iconName);
        icon->setPosition(nodes.picture->position() + kPlacements[kind].iconOffset);
        nodes.fixingIcon = layer_.addChild(std::move(icon));
        break;
      }
    }
  }
}

void FactoryLayout::addRepairButtons(const RepairHandlers& handlers) {
  const Vec2 centre = area_.centre();
  for (int kind : kButtonOrder) {
    const auto index = static_cast<std::size_t>(kind);
    auto button = platform::Button::create(kFaultKinds[index].button, kFaultKinds[index].buttonPressed);
    if (!button) continue;
    button->setScale(1.2f);
    button->setPosition(centre.x + kPlacements[index].buttonOffsetX, centre.y + kRepairButtonsAboveCentre);
    button->addTouchEventListener(handlers[index]);
    faults_[index].button = layer_.addChild(std::move(button), 0, kPlacements[index].buttonName);
  }
}

void FactoryLayout::addLogo() {
  if (auto logo = Sprite::createWithSpriteFrameName("game_bg_logo.png")) {
    logo->setScale(0.8f);
    // The logo hangs from the top of the layout area, just above the container.
    logo->setPosition(area_.midX(), area_.maxY() - logo->contentSize().height / 2);
    layer_.addChild(std::move(logo), 0, "logo");
  }
}
