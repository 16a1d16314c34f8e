#pragma once

#include <memory>
#include <string>

#include "platform/core/Node.h"
#include "platform/core/TextShaper.h"

namespace platform {

class Texture;

// Text in the system font. The font size is in points and the text is drawn
// at that size times the content scale factor, or times the screen's pixels
// per point where those are more, so it stays sharp; the content size is
// measured from the real font when it is first drawn or asked for after a
// change, so a text changed many times between two frames is shaped once.
// Anchored at its centre.
class Label : public Node {
 public:
  // A label of text at fontSize points; maxLineWidth (points, 0 = none) wraps long lines.
  static std::unique_ptr<Label> createWithSystemFont(const std::string& text, float fontSize,
                                                     float maxLineWidth = 0,
                                                     TextAlignment alignment = TextAlignment::Center);
  // The base's init() stays in view beside this one, which makeNode calls with the arguments.
  using Node::init;
  bool init(const std::string& text, float fontSize, float maxLineWidth, TextAlignment alignment);

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  void setSystemFontSize(float points);
  float systemFontSize() const { return fontSize_; }
  // Wraps lines longer than width points (0 = only at line breaks).
  void setMaxLineWidth(float width);
  // Scales the label down, evenly, so its text is at most width points wide;
  // a text that fits is shown at its size (scale 1). The text is measured
  // when the scale is next read or the label drawn, so a label refitted on
  // every change of a figure that no frame shows is never measured.
  void shrinkToWidth(float width);
  void setAlignment(TextAlignment alignment);
  void setTextColor(Color4B color) { color_ = color; }
  void setColor(Color3B color) { color_ = {color.r, color.g, color.b, color_.a}; }
  Color4B textColor() const { return color_; }
  // Draws the text now if it changed since last drawn, ahead of its first frame.
  void prepareText();
  // The text's size in points, measured now if the text or its layout changed since.
  Size contentSize() const override;
  // Stands until the text or its layout changes.
  void setContentSize(Size size) override;

  const char* className() const override { return "Label"; }
  void describe(NodeDescription& description) const override;

 protected:
  void draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) override;
  // The scale that fits the text into the width last given to shrinkToWidth.
  float deferredScale() const override;

 private:
  TextBlock block() const;
  // Forgets the measured size and the drawn text, both made again when next needed.
  void relayout();

  std::string text_;
  float fontSize_ = 12;
  float maxLineWidth_ = 0;
  TextAlignment alignment_ = TextAlignment::Center;
  Color4B color_;
  // Drawn once per change of text or layout; colour and opacity are applied as a tint.
  std::shared_ptr<Texture> rendered_;
  float fitWidth_ = 0;
  mutable Size measured_;
  mutable bool measuredValid_ = false;
};

}  // namespace platform
