#pragma once

#include <memory>
#include <vector>

#include "platform/core/Texture.h"

namespace platform {

// The pixels of JPEG bytes from elsewhere, decoded by the JPEG library
// itself into RGBA. The size that decides is the one the decoder reads, not
// one found before it: a picture of more than maxPixels is refused before
// anything is allocated for its pixels, and the decoder's own working memory
// (whole-picture buffers for progressive pictures) is capped as well, so no
// header, however it is crafted, makes the decoding take more. Null when the
// bytes are not a JPEG picture the library can decode, or are too large.
std::shared_ptr<PixelData> decodeJpeg(const std::vector<char>& bytes, long long maxPixels);

}  // namespace platform
