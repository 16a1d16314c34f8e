/*
 * Shows one of up to three pictures through a child sprite, with an optional title label over it.
 * loadTextures finds the pictures and sizes the button, currentPicture chooses by state, and a
 * state change swaps the sprite's frame. currentPicture falls back on normal_, so a successful
 * load has to come before it is called.
 */
#include "platform/widgets/Button.h"

#include "platform/core/Label.h"
#include "platform/core/NodeDescription.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"

namespace platform {

namespace {

std::optional<SpriteFrame> findPicture(const std::string& name, PictureSource source) {
  if (name.empty()) return std::nullopt;
  Stage& stage = Stage::current();
  if (source == PictureSource::SheetFrame) {
    if (const SpriteFrame* frame = stage.spriteFrames().spriteFrameByName(name)) return *frame;
    return std::nullopt;
  }
  auto texture = stage.textures().textureForFile(name);
  if (!texture) return std::nullopt;
  SpriteFrame frame = SpriteFrame::wholeTexture(std::move(texture));
  // Named after the file so that shownPictureName works for files as it does for sheet frames.
  frame.name = name;
  return frame;
}

}  // namespace

std::unique_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, PictureSource source) {
  return makeNode<Button>(normal, pressed, disabled, source);
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  PictureSource source) {
  // Checked before anything is built; loadTextures looks the picture up again.
  if (!findPicture(normal, source)) return false;
  Widget::init();
  setTouchEnabled(true);
  // The sprite must exist before loadTextures sets its frame. Order -1 here and 1 for the title
  // keep the text on top.
  picture_ = addChild(Sprite::create(), -1);
  return loadTextures(normal, pressed, disabled, source);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          PictureSource source) {
  auto normalPicture = findPicture(normal, source);
  // Returns before any member changes, so the old pictures stay a complete set.
  if (!normalPicture) return false;
  normal_ = std::move(normalPicture);
  pressed_ = findPicture(pressed, source);
  disabled_ = findPicture(disabled, source);
  picture_->setSpriteFrame(currentPicture());
  // Pixels become design units: a picture 200 wide at a scale factor of 2 makes a button 100 wide.
  setContentSize(normal_->originalSize / Stage::current().contentScaleFactor());
  picture_->setPosition(contentSize().width / 2, contentSize().height / 2);
  if (title_) title_->setPosition(contentSize().width / 2, contentSize().height / 2);
  return true;
}

const SpriteFrame& Button::currentPicture() const {
  // Disabled is tested first; a disabled button without such a picture can still show the pressed
  // one while highlighted.
  if (!isEnabled() && disabled_) return *disabled_;
  if (isHighlighted() && pressed_) return *pressed_;
  return *normal_;
}

std::string Button::shownPictureName() const { return currentPicture().name; }

void Button::onStateChanged() {
  if (picture_) picture_->setSpriteFrame(currentPicture());
}

void Button::setTitleText(const std::string& text) {
  if (!title_) {
    title_ = addChild(Label::createWithSystemFont(text, 14), 1);
    title_->setPosition(contentSize().width / 2, contentSize().height / 2);
  }
  title_->setString(text);
}

void Button::setTitleFontSize(float points) {
  // An empty title creates the label, so a size set before the text is kept when the text arrives.
  if (!title_) setTitleText("");
  title_->setSystemFontSize(points);
}

void Button::setTitleColor(Color3B color) {
  if (!title_) setTitleText("");
  title_->setColor(color);
}

void Button::describe(NodeDescription& description) const {
  Widget::describe(description);
  description.frameName = shownPictureName();
  if (title_) description.text = title_->string();
}

}  // namespace platform
