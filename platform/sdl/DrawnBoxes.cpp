#include "platform/sdl/DrawnBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "platform/core/Texture.h"
#include "platform/sdl/OutputPixels.h"

namespace platform {

namespace {

constexpr std::uint64_t kRegion = 1;
constexpr std::uint64_t kFill = 2;

std::uint64_t bitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint64_t pairOf(float a, float b) { return bitsOf(a) << 32 | bitsOf(b); }

std::uint64_t pairOf(int a, int b) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
}

std::uint64_t colourOf(Color4B colour) {
  return static_cast<std::uint64_t>(colour.r) << 24 | static_cast<std::uint64_t>(colour.g) << 16 |
         static_cast<std::uint64_t>(colour.b) << 8 | colour.a;
}

// The positions, in order, of the longest run of values that rise (a
// longest increasing subsequence), by patience sorting.
std::vector<std::size_t> longestRise(const std::vector<std::size_t>& values) {
  std::vector<std::size_t> tails;  // positions of the smallest last value of a rise of each length
  std::vector<std::size_t> before(values.size());
  for (std::size_t position = 0; position < values.size(); ++position) {
    const auto place = std::lower_bound(tails.begin(), tails.end(), values[position],
                                        [&values](std::size_t tail, std::size_t value) { return values[tail] < value; });
    before[position] = place == tails.begin() ? position : *(place - 1);
    if (place == tails.end()) {
      tails.push_back(position);
    } else {
      *place = position;
    }
  }
  std::vector<std::size_t> rise(tails.size());
  if (tails.empty()) return rise;
  std::size_t position = tails.back();
  for (std::size_t index = rise.size(); index-- > 0;) {
    rise[index] = position;
    position = before[position];
  }
  return rise;
}

}  // namespace

DrawnBoxes::DrawnBoxes(const View& view, float scale, int width, int height)
    : view_(view), scale_(scale), canvas_{0, 0, width, height}, clip_(canvas_) {}

void DrawnBoxes::drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) {
  // What SdlRenderer draws nothing of.
  if (!region.texture || tint.a == 0 || clippedAway_) return;
  const SDL_Rect pixels = wholePixels(outputPixels(view_, scale_, worldRect));
  SDL_Rect bounds;
  if (pixels.w <= 0 || pixels.h <= 0 || !SDL_IntersectRect(&pixels, &clip_, &bounds)) return;
  const SDL_FRect box{static_cast<float>(pixels.x), static_cast<float>(pixels.y), static_cast<float>(pixels.w),
                      static_cast<float>(pixels.h)};
  add(kRegion << 40 | static_cast<std::uint64_t>(region.rotated) << 32 | colourOf(tint), region.texture->serial(),
      region.rect, box, bounds);
}

void DrawnBoxes::fillRect(const Rect& worldRect, Color4B color) {
  if (color.a == 0 || clippedAway_) return;
  const SDL_FRect box = outputPixels(view_, scale_, worldRect);
  // SDL fills at least one pixel, from a box's corner cut to whole pixels: the whole pixels around the box hold it.
  const int left = static_cast<int>(std::floor(box.x));
  const int top = static_cast<int>(std::floor(box.y));
  const int right = std::max(left + 1, static_cast<int>(std::ceil(box.x + box.w)));
  const int bottom = std::max(top + 1, static_cast<int>(std::ceil(box.y + box.h)));
  const SDL_Rect around{left, top, right - left, bottom - top};
  SDL_Rect bounds;
  if (!SDL_IntersectRect(&around, &clip_, &bounds)) return;
  add(kFill << 40 | colourOf(color), 0, {}, box, bounds);
}

void DrawnBoxes::add(std::uint64_t kind, std::uint64_t serial, const Rect& source, const SDL_FRect& box,
                     const SDL_Rect& bounds) {
  boxes_.push_back({{kind, serial, pairOf(source.origin.x, source.origin.y), pairOf(source.size.width, source.size.height),
                     pairOf(box.x, box.y), pairOf(box.w, box.h), pairOf(bounds.x, bounds.y), pairOf(bounds.w, bounds.h)},
                    bounds});
}

void DrawnBoxes::pushClip(const Rect& worldRect) {
  clips_.push(worldRect);
  applyClip();
}

void DrawnBoxes::popClip() {
  clips_.pop();
  applyClip();
}

void DrawnBoxes::applyClip() {
  // As SdlRenderer clips: to the whole pixels of the innermost clip, none when that holds no whole pixel.
  const Rect* const innermost = clips_.current();
  const SDL_Rect clip = innermost ? wholePixels(outputPixels(view_, scale_, *innermost)) : canvas_;
  clippedAway_ = innermost && (innermost->size.width <= 0 || clip.w <= 0 || clip.h <= 0);
  clippedAway_ = clippedAway_ || !SDL_IntersectRect(&clip, &canvas_, &clip_);
}

std::vector<SDL_Rect> DrawnBoxes::changesSince(const DrawnBoxes& before) const {
  // Pair equal draws, the first of a key in one frame with the first in the other and so on.
  const auto byKey = [](const std::vector<Box>& boxes) {
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&boxes](std::size_t a, std::size_t b) { return boxes[a].key < boxes[b].key; });
    return order;
  };
  const std::vector<std::size_t> old = byKey(before.boxes_);
  const std::vector<std::size_t> now = byKey(boxes_);
  constexpr std::size_t kUnpaired = static_cast<std::size_t>(-1);
  std::vector<std::size_t> pairOfNow(boxes_.size(), kUnpaired);
  std::vector<SDL_Rect> changes;
  std::size_t o = 0;
  std::size_t n = 0;
  while (o < old.size() || n < now.size()) {
    if (n == now.size() || (o < old.size() && before.boxes_[old[o]].key < boxes_[now[n]].key)) {
      changes.push_back(before.boxes_[old[o++]].bounds);
    } else if (o == old.size() || boxes_[now[n]].key < before.boxes_[old[o]].key) {
      changes.push_back(boxes_[now[n++]].bounds);
    } else {
      pairOfNow[now[n++]] = old[o++];
    }
  }
  // The paired draws that keep their order among each other draw the same
  // pixels in both frames; every other one's pixels change.
  std::vector<std::size_t> paired;
  std::vector<std::size_t> pairedOld;
  for (std::size_t index = 0; index < boxes_.size(); ++index) {
    if (pairOfNow[index] == kUnpaired) continue;
    paired.push_back(index);
    pairedOld.push_back(pairOfNow[index]);
  }
  std::vector<bool> kept(paired.size(), false);
  for (const std::size_t position : longestRise(pairedOld)) kept[position] = true;
  for (std::size_t position = 0; position < paired.size(); ++position) {
    if (!kept[position]) changes.push_back(boxes_[paired[position]].bounds);
  }
  return changes;
}

}  // namespace platform
