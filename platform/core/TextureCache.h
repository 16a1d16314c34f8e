#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Texture.h"
#include "platform/services/ReportedNames.h"

namespace platform {

class Resources;

// Keeps one texture per image file, so every sprite of a picture shares it.
class TextureCache {
 public:
  TextureCache(const Resources& resources, TextureLoader& loader) : resources_(resources), loader_(loader) {}

  // The texture of a resource image, loading it on first use; null when missing or undecodable (logged once a name).
  std::shared_ptr<Texture> textureForFile(const std::string& name);
  // Forgets every texture (sprites keep theirs alive while they need them).
  void clear() { textures_.clear(); }
  // Forgets the textures nothing but this cache holds, so pictures no longer
  // shown (a splash once its scene is gone) give their memory back.
  void removeUnused();

  TextureLoader& loader() { return loader_; }

 private:
  const Resources& resources_;
  TextureLoader& loader_;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  ReportedNames reported_;
};

}  // namespace platform
