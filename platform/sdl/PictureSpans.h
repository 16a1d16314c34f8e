#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The parts of each row of a picture that change what it is drawn over:
// runs of opaque pixels, which a blend copies, and mixed runs, which it works
// out pixel by pixel. Long see-through runs are left out, so drawing skips
// them; short runs of either kind stay inside a mixed run.
class PictureSpans {
 public:
  struct Span {
    int start;
    int length;
    bool opaque;
  };

  // The spans of width x height 32-bit pixels whose top byte is alpha, rows pitch bytes apart.
  PictureSpans(const std::uint32_t* pixels, std::ptrdiff_t pitch, int width, int height);

  // Row y's spans, left to right.
  std::span<const Span> row(int y) const {
    return std::span<const Span>(spans_).subspan(rowStarts_[y], rowStarts_[y + 1] - rowStarts_[y]);
  }
  // True when no pixel lets anything through.
  bool opaque() const { return opaque_; }

 private:
  void addRow(const std::uint32_t* row, int width);

  std::vector<Span> spans_;
  // Where each row's spans begin in spans_, and one past the last row's.
  std::vector<std::size_t> rowStarts_;
  bool opaque_ = true;
};

}  // namespace platform
