#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/SpriteFrame.h"
#include "platform/widgets/Widget.h"

namespace platform {

class Label;
class Sprite;

// Where a widget's pictures come from.
enum class PictureSource { SheetFrame, File };

// A push button with a normal, a pressed and a disabled picture. Missing
// pressed or disabled pictures fall back to the normal one. Its content size
// is the normal picture's.
class Button : public Widget {
 public:
  // A button of pictures (empty names for none); null when the normal picture cannot be found.
  static std::unique_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                        const std::string& disabled = "",
                                        PictureSource source = PictureSource::SheetFrame);
  // The base's init() stays in view beside this one, which makeNode calls with the arguments.
  using Widget::init;
  bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
            PictureSource source);

  // Replaces the pictures (empty names for none) and takes the normal one's
  // size; false, keeping the old pictures, when the normal one cannot be found.
  bool loadTextures(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                    PictureSource source = PictureSource::SheetFrame);

  // Shows a text over the pictures, in the system font.
  void setTitleText(const std::string& text);
  void setTitleFontSize(float points);
  void setTitleColor(Color3B color);
  // The title label, or null when no title was set.
  Label* titleLabel() const { return title_; }
  // The name of the picture shown now.
  std::string shownPictureName() const;

  const char* className() const override { return "Button"; }
  void describe(NodeDescription& description) const override;

 protected:
  void onStateChanged() override;

 private:
  const SpriteFrame& currentPicture() const;

  std::optional<SpriteFrame> normal_;
  std::optional<SpriteFrame> pressed_;
  std::optional<SpriteFrame> disabled_;
  Sprite* picture_ = nullptr;
  Label* title_ = nullptr;
};

}  // namespace platform
