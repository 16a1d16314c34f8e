#include "platform/sdl/SdlTextureLoader.h"

#include <SDL_image.h>

#include <cstring>

#include "platform/core/PictureSize.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Bytes from elsewhere may declare any size, and a small file can unpack to
// gigabytes of pixels; larger pictures than this are not decoded.
constexpr long long kMaxDecodedPixels = 4096LL * 4096;

std::shared_ptr<Texture> textureFromSurface(const std::string& name, SurfacePtr decoded) {
  if (!decoded) {
    log("cannot decode picture %s: %s", name.c_str(), IMG_GetError());
    return nullptr;
  }
  // RGBA32 is R, G, B, A in memory on every machine, the layout PixelData promises.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    log("cannot convert picture %s: %s", name.c_str(), SDL_GetError());
    return nullptr;
  }
  auto pixels = std::make_shared<PixelData>();
  pixels->width = rgba->w;
  pixels->height = rgba->h;
  const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  pixels->rgba.resize(rowBytes * static_cast<std::size_t>(rgba->h));
  const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int row = 0; row < rgba->h; ++row) {
    std::memcpy(pixels->rgba.data() + rowBytes * static_cast<std::size_t>(row),
                source + static_cast<std::ptrdiff_t>(row) * rgba->pitch, rowBytes);
  }
  return std::make_shared<Texture>(name, pixels->width, pixels->height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Texture> SdlTextureLoader::loadFile(const std::string& path) {
  return textureFromSurface(path, SurfacePtr(IMG_Load(path.c_str())));
}

std::shared_ptr<Texture> SdlTextureLoader::loadBytes(const std::string& name, const std::vector<char>& bytes) {
  const auto declared = declaredPictureSize(bytes);
  if (!declared || static_cast<long long>(declared->width) * declared->height > kMaxDecodedPixels) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 hands the stream to SDL_image, which closes it.
  SurfacePtr decoded(IMG_Load_RW(stream, 1));
  // Bytes from elsewhere are often not a picture; the caller says what it does then.
  if (!decoded) return nullptr;
  return textureFromSurface(name, std::move(decoded));
}

}  // namespace platform
