#include "platform/sdl/CanvasFrame.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/sdl/PictureSpans.h"
#include "platform/sdl/RowBlend.h"

namespace platform {

namespace {

// A band of about this many bytes of canvas rows fits a processor's second-level cache.
constexpr int kBandBytes = 128 * 1024;
constexpr int kShortestBand = 8;

template <typename Pixel>
Pixel* rowAt(Pixel* first, std::ptrdiff_t pitch, int y) {
  using Byte = std::conditional_t<std::is_const_v<Pixel>, const std::uint8_t, std::uint8_t>;
  return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(first) + y * pitch);
}

// Coverage keeps a single run of columns per row: a new run that meets it
// joins it, one that does not replaces it only when longer.
void addCovered(int left, int right, int& coveredLeft, int& coveredRight) {
  if (left >= right) return;
  const bool empty = coveredLeft >= coveredRight;
  if (!empty && left <= coveredRight && right >= coveredLeft) {
    coveredLeft = std::min(coveredLeft, left);
    coveredRight = std::max(coveredRight, right);
  } else if (empty || right - left > coveredRight - coveredLeft) {
    coveredLeft = left;
    coveredRight = right;
  }
}

bool untinted(Color4B tint) { return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255; }

// Source columns [left, right) of one row's spans, drawn at the target row from column targetLeft on.
void drawSpans(const BlitSource& source, Color4B tint, int sourceY, int left, int right, std::uint32_t* targetRow,
               int targetLeft) {
  const std::uint32_t* sourceRow = rowAt(source.pixels, source.pitch, sourceY);
  for (const PictureSpans::Span& span : source.spans->row(sourceY)) {
    if (span.start >= right) break;
    const int from = std::max(span.start, left);
    const int to = std::min(span.start + span.length, right);
    if (from >= to) continue;
    const std::uint32_t* in = sourceRow + from;
    std::uint32_t* out = targetRow + (targetLeft + from - left);
    if (!untinted(tint)) {
      blendTintedRow(in, out, to - from, source.abgr, tint);
    } else if (!span.opaque) {
      (source.abgr ? blendAbgrRow : blendArgbRow)(in, out, to - from);
    } else if (source.abgr) {
      copyAbgrRow(in, out, to - from);
    } else {
      std::memcpy(out, in, static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
    }
  }
}

}  // namespace

void CanvasFrame::fill(std::uint32_t pixel, const SDL_Rect& area) {
  const SDL_Rect whole{0, 0, canvas_.w, canvas_.h};
  SDL_Rect visible;
  if (!SDL_IntersectRect(&area, &whole, &visible)) return;
  // A fill of every pixel leaves nothing held before it to show: a frame
  // drawn again after its first pass drops that pass here. A smaller fill
  // hides what it covers as any opaque draw does.
  if (SDL_RectEquals(&visible, &whole)) held_.clear();
  held_.push_back({{}, pixel, {}, visible, {visible.x, visible.y}, visible, 0});
}

void CanvasFrame::blit(const SDL_Rect& clip, const BlitSource& source, const SDL_Rect& area, SDL_Point target,
                       Color4B tint) {
  const SDL_Rect placed{target.x, target.y, area.w, area.h};
  SDL_Rect visible;
  if (!SDL_IntersectRect(&placed, &clip, &visible)) return;
  held_.push_back({source, 0, tint, area, target, visible, 0});
}

void CanvasFrame::flush() {
  if (held_.empty()) return;
  std::size_t rows = 0;
  for (Held& held : held_) {
    held.firstHidden = rows;
    rows += static_cast<std::size_t>(held.visible.h);
  }
  hidden_.resize(rows);
  covered_.resize(static_cast<std::size_t>(canvas_.h));
  // Bands touch rows of their own only, so they can land in any order, on any thread.
  const int bandRows = std::max(kShortestBand, kBandBytes / std::max(canvas_.pitch, 1));
  const int bands = (canvas_.h + bandRows - 1) / bandRows;
  workers_.run(bands, [this, bandRows](int band) {
    drawBand(band * bandRows, std::min(canvas_.h, (band + 1) * bandRows));
  });
  held_.clear();
}

void CanvasFrame::drawBand(int top, int bottom) {
  // Back to front: what the later draws cover, row by row, is hidden from each earlier one.
  std::fill(covered_.begin() + top, covered_.begin() + bottom, Columns{});
  for (auto held = held_.rbegin(); held != held_.rend(); ++held) {
    const int last = std::min(held->visible.y + held->visible.h, bottom);
    for (int y = std::max(held->visible.y, top); y < last; ++y) {
      Columns& covered = covered_[static_cast<std::size_t>(y)];
      hidden_[held->firstHidden + static_cast<std::size_t>(y - held->visible.y)] = covered;
      coverWith(*held, y, covered);
    }
  }
  // Front to back, so the band stays in the processor's cache while every draw over it lands.
  for (const Held& held : held_) {
    const int last = std::min(held.visible.y + held.visible.h, bottom);
    for (int y = std::max(held.visible.y, top); y < last; ++y) drawVisible(held, y);
  }
}

void CanvasFrame::drawVisible(const Held& held, int y) {
  const int left = held.visible.x;
  const int right = held.visible.x + held.visible.w;
  const Columns hidden = hidden_[held.firstHidden + static_cast<std::size_t>(y - held.visible.y)];
  if (hidden.left >= hidden.right) {
    draw(held, y, left, right);
    return;
  }
  draw(held, y, left, std::min(right, hidden.left));
  draw(held, y, std::max(left, hidden.right), right);
}

void CanvasFrame::coverWith(const Held& held, int y, Columns& covered) {
  const int left = held.visible.x;
  const int right = held.visible.x + held.visible.w;
  if (!held.source.pixels) {
    addCovered(left, right, covered.left, covered.right);
    return;
  }
  // A tint keeps opaque pixels opaque unless it fades them.
  if (held.tint.a != 255) return;
  // Canvas column x shows source column x + shift.
  const int shift = held.area.x - held.target.x;
  for (const PictureSpans::Span& span : held.source.spans->row(held.area.y + y - held.target.y)) {
    if (!span.opaque) continue;
    addCovered(std::max(left, span.start - shift), std::min(right, span.start + span.length - shift), covered.left,
               covered.right);
  }
}

void CanvasFrame::draw(const Held& held, int y, int left, int right) {
  if (left >= right) return;
  auto* row = rowAt(static_cast<std::uint32_t*>(canvas_.pixels), canvas_.pitch, y);
  if (!held.source.pixels) {
    std::fill(row + left, row + right, held.fillPixel);
    return;
  }
  const int shift = held.area.x - held.target.x;
  drawSpans(held.source, held.tint, held.area.y + y - held.target.y, left + shift, right + shift, row, left);
}

}  // namespace platform
