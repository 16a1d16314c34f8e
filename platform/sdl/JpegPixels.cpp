#include "platform/sdl/JpegPixels.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

// What the JPEG library may allocate besides the pixels handed back: a
// progressive picture keeps every coefficient (two bytes) of its three
// colours, unsubsampled at worst, and a few rows of buffers besides.
long workingMemory(long long maxPixels) { return static_cast<long>(maxPixels * 3 * 2 + 8L * 1024 * 1024); }

// The library reports a fatal error by calling error_exit, which must not
// return: it jumps back to the setjmp of the step that was running. Each step
// below is a function of its own with no C++ object in its frame, so the jump
// skips no destructor.
struct Decompression {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf failed{};
  bool created = false;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  auto* decompression = reinterpret_cast<Decompression*>(info->client_data);
  std::longjmp(decompression->failed, 1);
}

// Damaged data that the library can work around (a truncated file) is only a warning, as in SDL_image.
void ignoreMessage(j_common_ptr, int) {}

bool readHeader(Decompression& decompression, const std::vector<char>& bytes, long long maxPixels) {
  decompression.info.err = jpeg_std_error(&decompression.errors);
  decompression.errors.error_exit = jumpBack;
  decompression.errors.emit_message = ignoreMessage;
  decompression.info.client_data = &decompression;
  if (setjmp(decompression.failed)) return false;
  jpeg_create_decompress(&decompression.info);
  decompression.created = true;
  decompression.info.mem->max_memory_to_use = workingMemory(maxPixels);
  jpeg_mem_src(&decompression.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  return jpeg_read_header(&decompression.info, TRUE) == JPEG_HEADER_OK;
}

// Decodes into rgba, four bytes a pixel: RGBA, or CMYK as the library gives it.
bool readPixels(Decompression& decompression, std::uint8_t* rgba) {
  if (setjmp(decompression.failed)) return false;
  jpeg_decompress_struct& info = decompression.info;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  if (!jpeg_start_decompress(&info)) return false;
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgba + static_cast<std::size_t>(info.output_scanline) * stride;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  // The picture is whole; what follows its last scan is not read.
  return true;
}

// Adobe's CMYK JPEGs store the inks inverted: each channel times the black gives the colour.
void cmykToRgba(std::vector<std::uint8_t>& pixels) {
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    const unsigned black = pixels[at + 3];
    for (std::size_t channel = 0; channel < 3; ++channel) {
      pixels[at + channel] = static_cast<std::uint8_t>(pixels[at + channel] * black / 255);
    }
    pixels[at + 3] = 255;
  }
}

}  // namespace

std::shared_ptr<PixelData> decodeJpeg(const std::vector<char>& bytes, long long maxPixels) {
  Decompression decompression;
  std::shared_ptr<PixelData> pixels;
  if (readHeader(decompression, bytes, maxPixels)) {
    const jpeg_decompress_struct& info = decompression.info;
    const long long count = static_cast<long long>(info.image_width) * info.image_height;
    if (count > 0 && count <= maxPixels) {
      pixels = std::make_shared<PixelData>();
      pixels->width = static_cast<int>(info.image_width);
      pixels->height = static_cast<int>(info.image_height);
      pixels->rgba.resize(static_cast<std::size_t>(count) * 4);
      const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
      if (!readPixels(decompression, pixels->rgba.data())) {
        pixels.reset();
      } else if (cmyk) {
        cmykToRgba(pixels->rgba);
      }
    }
  }
  if (decompression.created) jpeg_destroy_decompress(&decompression.info);
  return pixels;
}

}  // namespace platform
