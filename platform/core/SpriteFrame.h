#pragma once

#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Texture.h"

namespace platform {

// One picture inside a texture: a whole image file or a frame of a sheet.
// All measures are in pixels; sprites divide them by the content scale factor.
struct SpriteFrame {
  std::string name;
  std::shared_ptr<Texture> texture;
  // Where the picture lies in the texture, y down; width and height as the picture is shown.
  Rect rectInTexture;
  // True when the sheet stores the picture turned 90 degrees clockwise.
  bool rotated = false;
  // The trimmed picture's centre relative to the centre of its original box, y up.
  Vec2 offset;
  // The picture's size before transparent edges were trimmed.
  Size originalSize;

  // The area the picture takes in the texture: width and height swap when rotated.
  Rect areaInTexture() const {
    if (!rotated) return rectInTexture;
    return {rectInTexture.origin, {rectInTexture.size.height, rectInTexture.size.width}};
  }

  // A frame that shows a whole texture.
  static SpriteFrame wholeTexture(std::shared_ptr<Texture> texture);
};

}  // namespace platform
