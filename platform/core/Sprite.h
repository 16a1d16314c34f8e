#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Node.h"
#include "platform/core/SpriteFrame.h"

namespace platform {

// A picture on screen: an image file, a sheet frame, or nothing yet (an
// empty sprite that an animation fills). Its content size is the picture's
// pixel size divided by the content scale factor; it is anchored at its centre.
class Sprite : public Node {
 public:
  // An empty sprite.
  static std::unique_ptr<Sprite> create();
  // A sprite of an image file from the resource folders; null when it cannot be loaded.
  static std::unique_ptr<Sprite> create(const std::string& fileName);
  // A sprite of a loaded sheet frame; null when no sheet has it.
  static std::unique_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
  // A sprite of a texture made elsewhere (e.g. a downloaded picture); null for a null texture.
  static std::unique_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);

  bool init() override;
  bool initWithFile(const std::string& fileName);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithTexture(std::shared_ptr<Texture> texture);

  // Shows another picture; the content size follows it.
  void setSpriteFrame(const SpriteFrame& frame);
  // Shows a loaded sheet frame; false when no sheet has it (logged once a name).
  bool setSpriteFrame(const std::string& frameName);
  // Shows nothing again; the content size stays.
  void clearPicture() {
    showActions();
    frame_.reset();
  }
  // The frame's or file's name, empty for an empty sprite.
  std::string frameName() const { return frame().has_value() ? frame_->name : std::string(); }
  bool hasPicture() const { return frame().has_value(); }
  // The texture the picture lies in, or null for an empty sprite.
  const std::shared_ptr<Texture>* texture() const { return frame().has_value() ? &frame_->texture : nullptr; }

  // Tints the picture (white leaves it as drawn).
  void setColor(Color3B color) { color_ = color; }
  Color3B color() const { return color_; }

  const char* className() const override { return "Sprite"; }
  void describe(NodeDescription& description) const override;

 protected:
  void draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) override;
  const std::optional<SpriteFrame>& frame() const {
    showActions();
    return frame_;
  }
  // Takes the size of a newly shown picture as the content size.
  virtual void adoptPictureSize(Size size) { Node::setContentSize(size); }

 private:
  std::optional<SpriteFrame> frame_;
  Color3B color_;
};

// A sheet frame stretched to any size without stretching its corners: the
// picture is cut into a three-by-three grid, a third of it on each side.
class NineSliceSprite : public Sprite {
 public:
  // A nine-slice sprite of a sheet frame at the frame's own size; null when no sheet has it.
  static std::unique_ptr<NineSliceSprite> createWithSpriteFrameName(const std::string& frameName);
  // A nine-slice sprite of an image file at the picture's own size; null when it cannot be loaded.
  static std::unique_ptr<NineSliceSprite> create(const std::string& fileName);
  const char* className() const override { return "NineSliceSprite"; }

  // Sets the stretched size, which later frame changes keep.
  void setContentSize(Size size) override;

 protected:
  void draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) override;
  void adoptPictureSize(Size size) override;

 private:
  bool sizeChosen_ = false;
};

}  // namespace platform
