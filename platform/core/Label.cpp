/*
 * Measures and draws text lazily: changing the text, size, line width or alignment drops the
 * cached size and image, and contentSize and draw make them again when needed. The shaper works in
 * pixels and the node in points, so block multiplies by textScale on the way in and contentSize
 * divides by it on the way out.
 */
#include "platform/core/Label.h"

#include <algorithm>

#include "platform/core/NodeDescription.h"
#include "platform/core/Renderer.h"
#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/core/View.h"

namespace platform {

namespace {

// Pixels per point the text is drawn at: the art's density, or the screen's
// where that is finer (small screens take scaled-down art, yet show each
// design point on a whole pixel or more), so text is never drawn coarse and stretched.
float textScale() {
  const Stage& stage = Stage::current();
  const float factor = stage.contentScaleFactor();
  // With a content factor of 2 and a view scale of 3 the text is made at 3; without a view the
  // factor alone decides.
  return stage.view() ? std::max(factor, stage.view()->scale()) : factor;
}

}  // namespace

std::unique_ptr<Label> Label::createWithSystemFont(const std::string& text, float fontSize, float maxLineWidth,
                                                   TextAlignment alignment) {
  return makeNode<Label>(text, fontSize, maxLineWidth, alignment);
}

bool Label::init(const std::string& text, float fontSize, float maxLineWidth, TextAlignment alignment) {
  setAnchorPoint({0.5f, 0.5f});
  text_ = text;
  fontSize_ = fontSize;
  maxLineWidth_ = maxLineWidth;
  alignment_ = alignment;
  relayout();
  return true;
}

// Setting the same text again keeps the cached size and image.
void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

void Label::setSystemFontSize(float points) {
  fontSize_ = points;
  relayout();
}

void Label::setMaxLineWidth(float width) {
  maxLineWidth_ = width;
  relayout();
}

void Label::shrinkToWidth(float width) {
  fitWidth_ = width;
  deferScale();
}

// Shrinks but never enlarges: text 200 wide in a width of 100 gets 0.5, text 80 wide stays at 1.
// The check for a positive width keeps zero out of the division.
float Label::deferredScale() const {
  const float textWidth = contentSize().width;
  return textWidth > fitWidth_ && textWidth > 0 ? fitWidth_ / textWidth : 1;
}

void Label::setAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  relayout();
}

TextBlock Label::block() const {
  const float factor = textScale();
  return {text_, fontSize_ * factor, maxLineWidth_ * factor, alignment_};
}

// Also discards a size given through setContentSize.
void Label::relayout() {
  rendered_.reset();
  measuredValid_ = false;
}

// A measure of 300 pixels at scale 3 gives 100 points. Empty text has no size and doesn't reach
// the shaper.
Size Label::contentSize() const {
  if (!measuredValid_) {
    measured_ = text_.empty() ? Size{} : Stage::current().textShaper().measure(block()) / textScale();
    measuredValid_ = true;
  }
  return measured_;
}

// Stands in for the measured size until the next relayout; draw stretches the image to it.
void Label::setContentSize(Size size) {
  measured_ = size;
  measuredValid_ = true;
}

// Does nothing while an image is held, so repeated draws render once.
void Label::prepareText() {
  if (!rendered_ && !text_.empty()) rendered_ = Stage::current().textShaper().render(block());
}

void Label::describe(NodeDescription& description) const { description.text = text_; }

void Label::draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) {
  if (text_.empty() || opacity == 0) return;
  prepareText();
  if (!rendered_) return;
  const Rect pixels{{0, 0}, {static_cast<float>(rendered_->pixelWidth()), static_cast<float>(rendered_->pixelHeight())}};
  const Rect local{{0, 0}, contentSize()};
  // Multiplied as int, so it can't overflow a byte: 128 with 128 gives 16384 / 255, cut to 64.
  const auto alpha = static_cast<std::uint8_t>(color_.a * opacity / 255);
  renderer.drawRegion({rendered_.get(), pixels, false}, nodeToWorld.apply(local), {color_.r, color_.g, color_.b, alpha});
}

}  // namespace platform
