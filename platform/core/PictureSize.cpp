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

// Whether a marker stands alone, without a length: a restart marker or TEM.
bool standsAlone(std::uint8_t marker) { return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01; }

// Whether a marker starts a frame, whose header carries the picture's size:
// SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
bool startsFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The size of the first frame, found the way the JPEG library's decoder walks
// the markers: bytes between segments that are not 0xFF are passed over, any
// run of 0xFF fill bytes before a marker too, and FF 00 is no marker. A
// reader that took a fill byte for a marker would land on another "frame"
// than the decoder, which would then unpack a size nobody checked.
std::optional<PictureSize> jpegSize(const std::vector<char>& bytes) {
  const auto byteAt = [&bytes](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  if (bytes.size() < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8) return std::nullopt;
  std::size_t at = 2;
  for (;;) {
    while (at < bytes.size() && byteAt(at) != 0xFF) ++at;
    while (at < bytes.size() && byteAt(at) == 0xFF) ++at;
    if (at >= bytes.size()) return std::nullopt;
    const std::uint8_t marker = byteAt(at++);
    if (marker == 0x00 || standsAlone(marker)) continue;
    // A second start, the end, or a scan before any frame: the decoder gives up.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;
    if (at + 2 > bytes.size()) return std::nullopt;
    const std::uint32_t length = bigEndian(bytes, at, 2);
    if (length < 2) return std::nullopt;
    if (startsFrame(marker)) {
      if (at + 7 > bytes.size()) return std::nullopt;
      return PictureSize{static_cast<int>(bigEndian(bytes, at + 5, 2)), static_cast<int>(bigEndian(bytes, at + 3, 2))};
    }
    at += length;
  }
}

}  // namespace

std::optional<PictureSize> declaredPictureSize(const std::vector<char>& bytes) {
  auto size = pngSize(bytes);
  if (!size) size = jpegSize(bytes);
  if (!size || size->width <= 0 || size->height <= 0) return std::nullopt;
  return size;
}

}  // namespace platform
