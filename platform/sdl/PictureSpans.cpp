#include "platform/sdl/PictureSpans.h"

namespace platform {

namespace {

// Runs shorter than this are cheaper blended along with their neighbours
// than copied or skipped on their own.
constexpr int kShortestRun = 8;

enum class Coverage { Clear, Opaque, Mixed };

Coverage coverageOf(std::uint32_t pixel) {
  const std::uint32_t alpha = pixel >> 24;
  if (alpha == 0) return Coverage::Clear;
  return alpha == 0xff ? Coverage::Opaque : Coverage::Mixed;
}

}  // namespace

PictureSpans::PictureSpans(const std::uint32_t* pixels, std::ptrdiff_t pitch, int width, int height) {
  rowStarts_.reserve(static_cast<std::size_t>(height) + 1);
  for (int y = 0; y < height; ++y) {
    rowStarts_.push_back(spans_.size());
    addRow(reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) + y * pitch), width);
  }
  rowStarts_.push_back(spans_.size());
}

void PictureSpans::addRow(const std::uint32_t* row, int width) {
  // The mixed run being gathered, up to the end of its last pixel that is not clear.
  int mixedStart = -1;
  int mixedEnd = -1;
  const auto endMixed = [&] {
    if (mixedStart >= 0) spans_.push_back({mixedStart, mixedEnd - mixedStart, false});
    mixedStart = -1;
  };
  for (int x = 0; x < width;) {
    const Coverage coverage = coverageOf(row[x]);
    int end = x + 1;
    while (end < width && coverageOf(row[end]) == coverage) ++end;
    if (coverage != Coverage::Opaque) opaque_ = false;
    if (coverage != Coverage::Mixed && end - x >= kShortestRun) {
      endMixed();
      if (coverage == Coverage::Opaque) spans_.push_back({x, end - x, true});
    } else if (coverage != Coverage::Clear) {
      if (mixedStart < 0) mixedStart = x;
      mixedEnd = end;
    }
    x = end;
  }
  endMixed();
}

}  // namespace platform
