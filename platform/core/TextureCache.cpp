/*
 * Loads images on demand and returns the stored texture when a name is asked for again. Failures
 * are not stored, so a later request tries the file again.
 */
#include "platform/core/TextureCache.h"

#include "platform/core/Resources.h"
#include "platform/services/Log.h"

namespace platform {

std::shared_ptr<Texture> TextureCache::textureForFile(const std::string& name) {
  if (auto cached = textures_.find(name); cached != textures_.end()) return cached->second;
  const auto path = resources_.fullPathFor(name);
  if (!path) {
    if (reported_.first(name)) log("texture: image file \"%s\" not found in the resource folders", name.c_str());
    return nullptr;
  }
  auto texture = loader_.loadFile(*path);
  if (!texture) {
    if (reported_.first(name)) log("texture: cannot decode image file \"%s\"", path->c_str());
    return nullptr;
  }
  textures_.emplace(name, texture);
  return texture;
}

void TextureCache::removeUnused() {
  // A count of one is the map's own reference; textures held by sprites or sheet frames count
  // higher and stay.
  std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace platform
