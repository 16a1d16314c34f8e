// Pictures decoded from bytes that came over the network.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/JpegPixels.h"
#include "platform/sdl/SdlTextureLoader.h"
#include "tests/support/JpegBytes.h"

namespace platform {
namespace {

// A blank picture of the given pixel format, written by save into at most
// capacity bytes; empty when it could not be made.
template <typename Save>
std::vector<char> encoded(int width, int height, Uint32 format, std::size_t capacity, Save save) {
  // A failed creation leaves a null surface. The check below then skips save, and the result is an
  // empty vector.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
  std::vector<char> bytes(capacity);
  SDL_RWops* target = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  const bool saved = surface && save(surface, target) == 0;
  // The stream's position after saving is the number of bytes written, so the buffer is cut to the
  // real file length. This must happen before the stream is closed.
  bytes.resize(saved ? static_cast<std::size_t>(SDL_RWtell(target)) : 0);
  SDL_RWclose(target);
  SDL_FreeSurface(surface);
  return bytes;
}

// A real PNG of one colour: tiny as a file whatever its size in pixels.
std::vector<char> flatPng(int width, int height) {
  // One eighth of a byte per pixel plus 64 KiB is ample, because a single colour compresses to
  // almost nothing. For 4097 x 4097 that is about 2.1 MB.
  const std::size_t capacity = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 8 + 65536;
  return encoded(width, height, SDL_PIXELFORMAT_INDEX8, capacity,
                 [](SDL_Surface* surface, SDL_RWops* target) { return IMG_SavePNG_RW(surface, target, 0); });
}

TEST(DownloadedPicture, APictureOfReasonableSizeIsDecoded) {
  SdlTextureLoader loader;
  const auto texture = loader.loadBytes("coupon", flatPng(400, 200));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixelWidth(), 400);
  EXPECT_EQ(texture->pixelHeight(), 200);
  ASSERT_NE(texture->pixels(), nullptr);
  // Four bytes per pixel: the indexed picture has been expanded to RGBA.
  EXPECT_EQ(texture->pixels()->rgba.size(), 400u * 200u * 4u);
}

// 4097 x 4097 is 16,785,409 pixels, about 67 MB as RGBA, from a file of less than 1 MiB. The
// length of the download therefore says nothing about the memory needed, and the pixel size has to
// be checked.
TEST(DownloadedPicture, APictureThatWouldUnpackTooLargeIsNotDecoded) {
  const std::vector<char> bytes = flatPng(4097, 4097);
  ASSERT_FALSE(bytes.empty());
  EXPECT_LT(bytes.size(), 1024u * 1024u);
  SdlTextureLoader loader;
  EXPECT_EQ(loader.loadBytes("bomb", bytes), nullptr);
}

// A real BMP picture, which SDL could read but whose size is not checked before decoding.
std::vector<char> bmp(int width, int height) {
  // BMP is stored uncompressed here, so room is needed for four bytes per pixel, plus 1024 for the
  // headers.
  const std::size_t capacity = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 + 1024;
  return encoded(width, height, SDL_PIXELFORMAT_RGBA32, capacity,
                 [](SDL_Surface* surface, SDL_RWops* target) { return SDL_SaveBMP_RW(surface, target, 0); });
}

TEST(DownloadedPicture, OnlyPngAndJpegBytesAreDecoded) {
  SdlTextureLoader loader;
  const std::vector<char> picture = bmp(8, 8);
  // Without this check a failed save would hand over empty bytes, which are refused anyway, and
  // the bitmap case would pass without testing anything.
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(loader.loadBytes("bitmap", picture), nullptr);
  const std::string text = "<html>";
  EXPECT_EQ(loader.loadBytes("page", std::vector<char>(text.begin(), text.end())), nullptr);
  EXPECT_EQ(loader.loadBytes("nothing", {}), nullptr);
}

TEST(DownloadedPicture, AJpegIsDecodedAtTheSizeItsDecoderReads) {
  SdlTextureLoader loader;
  const auto texture = loader.loadBytes("banner", jpeg_bytes::grey({.width = 64, .height = 32, .fillBytes = 1}));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixelWidth(), 64);
  EXPECT_EQ(texture->pixelHeight(), 32);
  ASSERT_NE(texture->pixels(), nullptr);
  const std::vector<std::uint8_t>& rgba = texture->pixels()->rgba;
  ASSERT_EQ(rgba.size(), 64u * 32u * 4u);
  // Flat blocks decode to mid grey, opaque.
  EXPECT_NEAR(rgba[0], 128, 1);
  // The last four bytes are the final pixel, so size - 2 is its blue channel and size - 1 its
  // alpha. Checking both ends shows that the whole picture was filled.
  EXPECT_NEAR(rgba[rgba.size() - 2], 128, 1);
  EXPECT_EQ(rgba[rgba.size() - 1], 255);
}

// At 16000 x 16000 the pixels would take about 1 GB as RGBA, although the file stays below 64 KiB.
TEST(DownloadedPicture, AJpegWhoseFillByteHidesItsRealFrameIsNotDecoded) {
  const std::vector<char> bytes = jpeg_bytes::disguised(16000, 16000);
  EXPECT_LT(bytes.size(), 64u * 1024u);
  SdlTextureLoader loader;
  EXPECT_EQ(loader.loadBytes("banner", bytes), nullptr);
}

// The limit counts pixels and is inclusive: 40 * 25 = 1000 is refused with a limit of 999 and
// decoded with 1000.
TEST(DownloadedPicture, TheJpegDecoderRefusesMoreThanItsLimitFromItsOwnHeader) {
  const std::vector<char> bytes = jpeg_bytes::grey({.width = 40, .height = 25});
  EXPECT_EQ(decodeJpeg(bytes, 40 * 25 - 1), nullptr);
  const auto pixels = decodeJpeg(bytes, 40 * 25);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels->width, 40);
  EXPECT_EQ(pixels->height, 25);
}

// The limit of 1 << 20 is far above 1000 pixels, so these refusals come from the bytes and not
// from the size. They cover a file cut off after 30 bytes, a bare start-of-image marker and plain
// text.
TEST(DownloadedPicture, BytesTheJpegDecoderCannotReadGiveNoPixels) {
  std::vector<char> cut = jpeg_bytes::grey({.width = 40, .height = 25});
  cut.resize(30);
  EXPECT_EQ(decodeJpeg(cut, 1 << 20), nullptr);
  EXPECT_EQ(decodeJpeg({'\xFF', '\xD8'}, 1 << 20), nullptr);
  const std::string text = "not a picture";
  EXPECT_EQ(decodeJpeg(std::vector<char>(text.begin(), text.end()), 1 << 20), nullptr);
}

}  // namespace
}  // namespace platform
