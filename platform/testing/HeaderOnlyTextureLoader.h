#pragma once

#include "platform/core/Texture.h"

namespace platform {

// Reads only the size of PNG and JPEG pictures, without decoding pixels:
// enough for layout and logic tests, and fast.
class HeaderOnlyTextureLoader : public TextureLoader {
 public:
  std::shared_ptr<Texture> loadFile(const std::string& path) override;
  std::shared_ptr<Texture> loadBytes(const std::string& name, const std::vector<char>& bytes) override;
};

}  // namespace platform
