#include "platform/sdl/SdlTextureLoader.h"

#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/PictureSize.h"
#include "platform/sdl/JpegPixels.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Bytes from elsewhere may declare any size, and a small file can unpack to
// gigabytes of pixels; larger pictures than this are not decoded.
constexpr long long kMaxDecodedPixels = 4096LL * 4096;
// What is read of a picture file for its size: PNG's header and most JPEG preambles.
constexpr std::size_t kHeaderBytes = 64 * 1024;

bool startsAsJpeg(const std::vector<char>& bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
}

std::shared_ptr<Texture> textureFromSurface(const std::string& name, SurfacePtr decoded) {
  if (!decoded) {
    log("cannot decode picture %s: %s", name.c_str(), IMG_GetError());
    return nullptr;
  }
  // Palettes and colour keys go through SDL's own conversion; other layouts
  // are converted straight into the pixels, without a second whole copy.
  SurfacePtr converted;
  const SDL_Surface* source = decoded.get();
  if (SDL_ISPIXELFORMAT_INDEXED(decoded->format->format) || SDL_HasColorKey(decoded.get())) {
    converted.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    source = converted.get();
  }
  auto pixels = std::make_shared<PixelData>();
  pixels->width = decoded->w;
  pixels->height = decoded->h;
  pixels->rgba.resize(static_cast<std::size_t>(decoded->w) * 4 * static_cast<std::size_t>(decoded->h));
  // RGBA32 is R, G, B, A in memory on every machine, the layout PixelData promises.
  if (!source || SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                                   SDL_PIXELFORMAT_RGBA32, pixels->rgba.data(), source->w * 4) != 0) {
    log("cannot convert picture %s: %s", name.c_str(), SDL_GetError());
    return nullptr;
  }
  return std::make_shared<Texture>(name, pixels->width, pixels->height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Texture> SdlTextureLoader::loadFile(const std::string& path) {
  // Only the header is read now; the pixels are decoded from the file when the picture is first drawn.
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes(kHeaderBytes);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const bool readable = file || file.eof();
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  auto declared = declaredPictureSize(bytes);
  if (readable && !declared && bytes.size() == kHeaderBytes) {
    // A JPEG may declare its size after a long preamble.
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    declared = declaredPictureSize(bytes);
  }
  if (!readable || !declared) {
    log("cannot decode picture %s: %s", path.c_str(), readable ? "not a PNG or JPEG picture" : "cannot read the file");
    return nullptr;
  }
  return std::make_shared<Texture>(path, declared->width, declared->height, [path]() -> std::shared_ptr<const PixelData> {
    const auto decoded = textureFromSurface(path, SurfacePtr(IMG_Load(path.c_str())));
    return decoded ? decoded->pixels() : nullptr;
  });
}

std::shared_ptr<Texture> SdlTextureLoader::loadBytes(const std::string& name, const std::vector<char>& bytes) {
  const auto declared = declaredPictureSize(bytes);
  if (!declared || static_cast<long long>(declared->width) * declared->height > kMaxDecodedPixels) return nullptr;
  // A JPEG's size is checked again by its decoder, which alone decides what it unpacks.
  if (startsAsJpeg(bytes)) {
    auto pixels = decodeJpeg(bytes, kMaxDecodedPixels);
    if (!pixels) return nullptr;
    const int width = pixels->width;
    const int height = pixels->height;
    return std::make_shared<Texture>(name, width, height, std::move(pixels));
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // Decoded as the PNG whose header was checked, never as whatever else SDL_image
  // might take the bytes for; the 1 hands the stream to SDL_image, which closes it.
  SurfacePtr decoded(IMG_LoadTyped_RW(stream, 1, "PNG"));
  // Bytes from elsewhere are often not a picture; the caller says what it does then.
  if (!decoded) return nullptr;
  return textureFromSurface(name, std::move(decoded));
}

}  // namespace platform
