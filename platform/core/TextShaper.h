#pragma once

#include <memory>
#include <string>

#include "platform/core/Geometry.h"

namespace platform {

class Texture;

enum class TextAlignment { Left, Center, Right };

// A block of text to lay out: sizes in pixels, lines wrapped at maxLineWidth
// (0 = only at line breaks). Chinese text may break between any two characters.
struct TextBlock {
  std::string text;
  float fontPixelSize = 12;
  float maxLineWidth = 0;
  TextAlignment alignment = TextAlignment::Left;

  bool operator==(const TextBlock&) const = default;
};

// Measures and draws text with a real font; provided by the backend.
class TextShaper {
 public:
  virtual ~TextShaper() = default;

  // The pixel size of the laid-out block.
  virtual Size measure(const TextBlock& block) = 0;
  // The block drawn white on transparent, for tinting; null when it cannot be drawn.
  virtual std::shared_ptr<Texture> render(const TextBlock& block) = 0;
};

}  // namespace platform
