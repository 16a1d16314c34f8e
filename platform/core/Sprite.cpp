/*
 * Turns a picture into renderer draws, as one rectangle or as nine stretched parts. The named
 * factories run the matching init and return null when it fails, so a caller never holds a
 * half-made sprite. The file, frame and texture inits all lead to setSpriteFrame(), which stores
 * the frame and hands its size in points to adoptPictureSize(), the hook a nine-slice sprite uses
 * to keep its own size. Loading, sizing and drawing go through Stage::current(), so a stage must
 * exist first.
 */
#include "platform/core/Sprite.h"

#include <array>

#include "platform/core/NodeDescription.h"
#include "platform/core/Renderer.h"
#include "platform/core/Stage.h"

namespace platform {

namespace {
Color4B tintOf(Color3B color, std::uint8_t opacity) { return {color.r, color.g, color.b, opacity}; }
}  // namespace

std::unique_ptr<Sprite> Sprite::create() { return makeNode<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& fileName) {
  auto sprite = std::make_unique<Sprite>();
  if (!sprite->initWithFile(fileName)) return nullptr;
  return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName) {
  auto sprite = std::make_unique<Sprite>();
  if (!sprite->initWithSpriteFrameName(frameName)) return nullptr;
  return sprite;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
  auto sprite = std::make_unique<Sprite>();
  if (!sprite->initWithTexture(std::move(texture))) return nullptr;
  return sprite;
}

bool Sprite::init() {
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
  auto texture = Stage::current().textures().textureForFile(fileName);
  if (!texture) return false;
  init();
  SpriteFrame frame = SpriteFrame::wholeTexture(std::move(texture));
  // Replaces the name wholeTexture() gave, so frameName() and describe() report the name the
  // caller asked for.
  frame.name = fileName;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  // Runs before the lookup, so an unknown name still sets the anchor but leaves picture and size
  // untouched.
  init();
  return setSpriteFrame(frameName);
}

bool Sprite::initWithTexture(std::shared_ptr<Texture> texture) {
  if (!texture) return false;
  init();
  setSpriteFrame(SpriteFrame::wholeTexture(std::move(texture)));
  return true;
}

void Sprite::setSpriteFrame(const SpriteFrame& frame) {
  showActions();
  // A copy, whose shared texture pointer keeps the texture alive even after the texture cache
  // forgets it.
  frame_ = frame;
  // Uses the untrimmed size, so frames trimmed differently from equal boxes keep one content size:
  // 200 x 100 pixels at factor 2 give 100 x 50 points.
  adoptPictureSize(frame.originalSize / Stage::current().contentScaleFactor());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
  const SpriteFrame* frame = Stage::current().spriteFrames().spriteFrameByName(frameName);
  if (!frame) return false;
  setSpriteFrame(*frame);
  return true;
}

void Sprite::describe(NodeDescription& description) const {
  if (frame()) description.frameName = frame_->name;
}

void Sprite::draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) {
  if (!frame_ || opacity == 0) return;
  const float factor = Stage::current().contentScaleFactor();
  const Size trimmed = frame_->rectInTexture.size;
  // Trimmed pictures sit inside their original box, moved by the offset (y up).
  const Vec2 corner{(frame_->originalSize.width - trimmed.width) / 2 + frame_->offset.x,
                    (frame_->originalSize.height - trimmed.height) / 2 + frame_->offset.y};
  // Pixels become points only here: a 60 x 40 picture trimmed from 100 x 80 with offset (5, -10)
  // has its corner at (25, 10), so factor 2 places 30 x 20 points at (12.5, 5).
  const Rect local{corner / factor, trimmed / factor};
  const TextureRegion region{frame_->texture.get(), frame_->rectInTexture, frame_->rotated};
  renderer.drawRegion(region, nodeToWorld.apply(local), tintOf(color_, opacity));
}

std::unique_ptr<NineSliceSprite> NineSliceSprite::createWithSpriteFrameName(const std::string& frameName) {
  auto sprite = std::make_unique<NineSliceSprite>();
  if (!sprite->initWithSpriteFrameName(frameName)) return nullptr;
  return sprite;
}

std::unique_ptr<NineSliceSprite> NineSliceSprite::create(const std::string& fileName) {
  auto sprite = std::make_unique<NineSliceSprite>();
  if (!sprite->initWithFile(fileName)) return nullptr;
  return sprite;
}

void NineSliceSprite::setContentSize(Size size) {
  sizeChosen_ = true;
  Node::setContentSize(size);
}

// Calls the Node version directly, since this class's own setContentSize() would set sizeChosen_
// and freeze the size at the first picture.
void NineSliceSprite::adoptPictureSize(Size size) {
  if (!sizeChosen_) Node::setContentSize(size);
}

void NineSliceSprite::draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) {
  const auto& picture = frame();
  if (!picture || opacity == 0) return;
  const float factor = Stage::current().contentScaleFactor();
  const Size source = picture->rectInTexture.size;
  const Size target = contentSize();

  // Column and row edges in the picture (pixels, y down) and on screen (points, y up).
  const std::array<float, 4> sourceX{0, source.width / 3, source.width * 2 / 3, source.width};
  const std::array<float, 4> sourceY{0, source.height / 3, source.height * 2 / 3, source.height};
  // Corners keep their natural size until the target is too small for two of them, then share it
  // equally. A 30 x 30 picture at factor 1 on a 100 x 15 target gets caps 10 wide and 7.5 high.
  const float capWidth = std::min(source.width / 3 / factor, target.width / 2);
  const float capHeight = std::min(source.height / 3 / factor, target.height / 2);
  const std::array<float, 4> targetX{0, capWidth, target.width - capWidth, target.width};
  // Listed from the top down to match sourceY, so a row's lower edge is the entry after its own.
  const std::array<float, 4> targetTop{target.height, target.height - capHeight, capHeight, 0};

  const TextureRegion whole{picture->texture.get(), picture->rectInTexture, picture->rotated};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect part{{sourceX[column], sourceY[row]},
                      {sourceX[column + 1] - sourceX[column], sourceY[row + 1] - sourceY[row]}};
      const Rect local{{targetX[column], targetTop[row + 1]},
                       {targetX[column + 1] - targetX[column], targetTop[row] - targetTop[row + 1]}};
      // Parts between caps that meet have no area; in the 100 x 15 example the whole middle row is
      // skipped.
      if (local.size.width <= 0 || local.size.height <= 0) continue;
      renderer.drawRegion(whole.subRegion(part), nodeToWorld.apply(local), tintOf(color(), opacity));
    }
  }
}

}  // namespace platform
