#include "social/ShareDialog.h"

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/widgets/Button.h"

using platform::Vec2;

namespace {

constexpr platform::Size kBoxSize{240, 190};
// A little larger than the box, so a touch on its rim still counts as inside.
constexpr platform::Size kModalSize{250, 200};

}  // namespace

std::unique_ptr<ShareDialog> ShareDialog::create() { return platform::makeNode<ShareDialog>(); }

ShareDialog::~ShareDialog() = default;

bool ShareDialog::init() {
  if (!Layer::init()) return false;
  const platform::Stage& stage = platform::Stage::current();
  visibleOrigin_ = stage.visibleOrigin();
  visibleSize_ = stage.visibleSize();
  const Vec2 centre = visibleOrigin_ + Vec2{visibleSize_.width / 2, visibleSize_.height / 2};

  auto background = platform::NineSliceSprite::createWithSpriteFrameName("dialog_share_bg.png");
  auto close = platform::Button::create("btn_close_nor.png", "btn_close_pre.png");
  auto facebook = platform::Button::create("btn_share_fb.png", "btn_share_fb_pre.png");
  auto line = platform::Button::create("btn_share_line.png", "btn_share_line_pre.png");
  if (!background || !close || !facebook || !line) return false;

  background->setContentSize(kBoxSize);
  background->setPosition(centre);
  addChild(std::move(background), 0, "shareBackground");

  auto status = platform::Label::createWithSystemFont("", 20, 200);
  status->setPosition(centre + Vec2{0, 35});
  status->setTextColor({255, 26, 146, 255});
  statusLabel_ = addChild(std::move(status), 0, "shareStatus");

  close->setAnchorPoint({1, 1});
  close->setPosition(centre + Vec2{kBoxSize.width / 2, kBoxSize.height / 2});
  close->addClickEventListener([this](platform::Widget*) { setVisible(false); });
  addChild(std::move(close), 0, "shareCloseButton");

  facebook->setPosition(centre + Vec2{-40, -40});
  facebookButton_ = addChild(std::move(facebook), 0, "shareFacebookButton");
  line->setPosition(centre + Vec2{40, -40});
  lineButton_ = addChild(std::move(line), 0, "shareLineButton");

  auto listener = std::make_unique<platform::TouchListener>();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchDone(touch, event); };
  addTouchListener(std::move(listener));
  return true;
}

bool ShareDialog::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  if (!isVisible() || !parent() || !parent()->isVisible()) return false;
  const Vec2 centre = visibleOrigin_ + Vec2{visibleSize_.width / 2, visibleSize_.height / 2};
  const platform::Rect modal{centre - Vec2{kModalSize.width / 2, kModalSize.height / 2}, kModalSize};
  if (!modal.containsPoint(touch.location())) setVisible(false);
  return true;
}

void ShareDialog::touchDone(platform::Touch&, platform::TouchEvent&) {}
