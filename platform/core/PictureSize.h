#pragma once

#include <optional>
#include <vector>

namespace platform {

// A picture's width and height in pixels.
struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size a PNG or JPEG picture's header declares, read without decoding
// anything; nothing for other bytes or a size that is not positive.
std::optional<PictureSize> declaredPictureSize(const std::vector<char>& bytes);

}  // namespace platform
