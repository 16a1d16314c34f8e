/*
 * Builds textures from a name and the size a picture declares; the result is null when the file
 * cannot be read or no size is found.
 */
#include "platform/testing/HeaderOnlyTextureLoader.h"

#include "platform/core/PictureSize.h"
#include "platform/core/Resources.h"

namespace platform {


std::shared_ptr<Texture> HeaderOnlyTextureLoader::loadFile(const std::string& path) {
  const auto bytes = readWholeFile(path);
  if (!bytes) return nullptr;
  return loadBytes(path, *bytes);
}

// The bytes are needed only during the call.
std::shared_ptr<Texture> HeaderOnlyTextureLoader::loadBytes(const std::string& name, const std::vector<char>& bytes) {
  const auto size = declaredPictureSize(bytes);
  if (!size) return nullptr;
  return std::make_shared<Texture>(name, size->width, size->height);
}

}  // namespace platform
