#pragma once

#include "platform/core/Texture.h"

namespace platform {

// Decodes PNG pictures with SDL_image, and downloaded JPEG pictures with the
// JPEG library itself (files with SDL_image), into RGBA pixels; the
// renderer uploads them when they are first drawn.
class SdlTextureLoader : public TextureLoader {
 public:
  std::shared_ptr<Texture> loadFile(const std::string& path) override;
  std::shared_ptr<Texture> loadBytes(const std::string& name, const std::vector<char>& bytes) override;
};

}  // namespace platform
