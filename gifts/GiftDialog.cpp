#include "gifts/GiftDialog.h"

#include "gifts/GiftProtocol.h"
#include "gifts/PictureDownload.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/widgets/ScrollView.h"

namespace {

constexpr platform::Size kPanelSize{240, 340};
constexpr platform::Size kScrollSize{200, 320};
constexpr float kContentWidth = 200;
// The shortest content: shorter coupons are laid out in 310 points.
constexpr int kShortestContent = 310;
// What a tall coupon's content holds beside its picture and text: 10 above the
// picture, 10 between the picture and the text, 5 below the text.
constexpr int kTallCouponRoom = 25;
constexpr platform::Color4B kBlack{0, 0, 0, 255};

// Drops the fraction, so 123.9 gives 123 and the layout works in whole points.
int wholePart(float value) { return static_cast<int>(value); }

}  // namespace

std::unique_ptr<GiftDialog> GiftDialog::create() { return platform::makeNode<GiftDialog>(); }

bool GiftDialog::init() {
  if (!GiftDialogLayer::init()) return false;
  auto background = platform::NineSliceSprite::create("dialog_coupon_bg.png");
  if (!background) return false;
  background->setContentSize(kPanelSize);
  background->setPosition(centre());
  const platform::Rect box = addChild(std::move(background), 0, "background")->boundingBox();
  // Above the scrolling area, which would otherwise take its touches.
  if (!addCloseButton(box, 1)) return false;

  auto content = platform::Layer::create();
  auto picture = platform::Sprite::create();
  // Picture and description are both anchored at their top edge, so the positions set later name
  // where each one starts and it extends downwards.
  picture->setAnchorPoint({0.5f, 1});
  picture->setContentSize({kContentWidth, 100});
  couponSprite_ = content->addChild(std::move(picture), 0, "couponSprite");

  auto description = platform::Label::createWithSystemFont("", 12, kContentWidth, platform::TextAlignment::Left);
  description->setTextColor(kBlack);
  description->setAnchorPoint({0, 1});
  descriptionLabel_ = content->addChild(std::move(description), 0, "descriptionLabel");

  auto scroll = platform::ScrollView::create();
  scroll->setContentSize(kScrollSize);
  scroll->setAnchorPoint({0.5f, 0.5f});
  scroll->setPosition(centre());
  scroll->addChild(std::move(content));
  couponScroll_ = addChild(std::move(scroll), 0, "couponScroll");
  return true;
}

float GiftDialog::textHeight() const { return descriptionLabel_->contentSize().height; }

void GiftDialog::setGiftContent(std::string description, std::string imagePath) {
  descriptionLabel_->setString(description);
  int height = wholePart(textHeight());
  // A text 200 high is raised to 310, so it starts at 315 in a content 320 high, just the height
  // of the scrolling area. A text 400 high starts at 405 in 410.
  if (height < kShortestContent) height = kShortestContent;
  descriptionLabel_->setPosition(0, static_cast<float>(height + 5));
  couponScroll_->setInnerContainerSize({kContentWidth, static_cast<float>(height + 10)});

  const auto url = GiftProtocol::couponPictureUrl(imagePath);
  // Without a usable picture address the text-only layout above stands and nothing is fetched.
  if (!url) return;
  downloadPicture(*url, lifetime_, [this](std::shared_ptr<platform::Texture> texture) {
    showCouponPicture(std::move(texture));
  });
}

void GiftDialog::showCouponPicture(std::shared_ptr<platform::Texture> texture) {
  if (!texture) {
    couponSprite_->clearPicture();
    return;
  }
  couponSprite_->setSpriteFrame(platform::SpriteFrame::wholeTexture(std::move(texture)));
  couponSprite_->setScale(kContentWidth / couponSprite_->contentSize().width);
  const int pictureHeight = wholePart(couponSprite_->contentSize().height * couponSprite_->scaleY());
  int total = wholePart(static_cast<float>(pictureHeight + kTallCouponRoom) + textHeight());
  if (total < kShortestContent) {
    // A short coupon: the description directly below the picture, in the fixed content.
    descriptionLabel_->setPosition(0, static_cast<float>(300 - pictureHeight));
    total = kShortestContent;
  } else {
    // A tall one: the text 5 above the content's bottom, the picture 10 above the text.
    descriptionLabel_->setPosition(0, static_cast<float>(wholePart(textHeight()) + 5));
  }
  couponSprite_->setPosition(kContentWidth / 2, static_cast<float>(total - 10));
  couponScroll_->setInnerContainerSize({kContentWidth, static_cast<float>(total)});
}
