/*
 * Reads a picture's width and height from its leading bytes, trying PNG first and then JPEG. Both
 * parsers check the format's opening bytes and pick out big-endian numbers, and the public
 * function drops sizes that are not positive.
 */
#include "platform/core/PictureSize.h"

#include <cstdint>

namespace platform {

namespace {

std::uint32_t bigEndian(const std::vector<char>& bytes, std::size_t at, int length) {
  std::uint32_t value = 0;
  // The cast to unsigned stops a negative char from filling the upper bits; bytes 0x01 0x90 give 1
  // * 256 + 144 = 400. The caller must make sure the range lies inside the vector.
  for (int i = 0; i < length; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

std::optional<PictureSize> pngSize(const std::vector<char>& bytes) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 8-byte signature, the first chunk's 4-byte length and 4-byte type come before width and
  // height, so 24 bytes are enough.
  if (bytes.size() < 24) return std::nullopt;
  for (std::size_t i = 0; i < 8; ++i) {
    if (static_cast<unsigned char>(bytes[i]) != signature[i]) return std::nullopt;
  }
  return PictureSize{static_cast<int>(bigEndian(bytes, 16, 4)), static_cast<int>(bigEndian(bytes, 20, 4))};
}

std::optional<PictureSize> jpegSize(const std::vector<char>& bytes) {
  if (bytes.size() < 4 || static_cast<std::uint8_t>(bytes[0]) != 0xFF || static_cast<std::uint8_t>(bytes[1]) != 0xD8) {
    return std::nullopt;
  }
  std::size_t at = 2;
  while (at + 9 < bytes.size()) {
    if (static_cast<std::uint8_t>(bytes[at]) != 0xFF) return std::nullopt;
    const std::uint8_t marker = static_cast<std::uint8_t>(bytes[at + 1]);
    const std::uint32_t length = bigEndian(bytes, at + 2, 2);
    // Start-of-frame markers carry the picture's size.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      // JPEG stores the height before the width, after the marker, length and one precision byte.
      return PictureSize{static_cast<int>(bigEndian(bytes, at + 7, 2)), static_cast<int>(bigEndian(bytes, at + 5, 2))};
    }
    // The length counts its own two bytes but not the marker's: from 2, a length of 16 leads to
    // 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> declaredPictureSize(const std::vector<char>& bytes) {
  auto size = pngSize(bytes);
  if (!size) size = jpegSize(bytes);
  if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
  return size;
}

}  // namespace platform
