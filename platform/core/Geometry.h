#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// A point or offset in points (or pixels where a name says so).
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
  constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
  constexpr Size operator/(float divisor) const { return {width / divisor, height / divisor}; }
  constexpr bool operator==(const Size&) const = default;
};

// An axis-aligned rectangle: origin is the lower-left corner in game space
// (y up), the upper-left corner in texture space (y down).
struct Rect {
  Vec2 origin;
  Size size;

  constexpr float minX() const { return origin.x; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width / 2; }
  constexpr float midY() const { return origin.y + size.height / 2; }
  constexpr Vec2 centre() const { return {midX(), midY()}; }
  // True when point lies inside or on the edge.
  constexpr bool containsPoint(Vec2 point) const {
    return point.x >= minX() && point.x <= maxX() && point.y >= minY() && point.y <= maxY();
  }
  // The overlap of two rectangles; an empty rectangle when they do not meet.
  constexpr Rect intersection(const Rect& other) const {
    const float left = std::max(minX(), other.minX());
    const float bottom = std::max(minY(), other.minY());
    const float right = std::min(maxX(), other.maxX());
    const float top = std::min(maxY(), other.maxY());
    if (right <= left || top <= bottom) return {};
    return {{left, bottom}, {right - left, top - bottom}};
  }
  constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

// Nodes are scaled and moved but never rotated, so a transform is a scale
// followed by a translation on each axis.
struct Transform {
  float scaleX = 1;
  float scaleY = 1;
  float translateX = 0;
  float translateY = 0;

  constexpr Vec2 apply(Vec2 point) const {
    return {point.x * scaleX + translateX, point.y * scaleY + translateY};
  }
  // The rectangle covered by rect after the transform (scales may be negative).
  constexpr Rect apply(const Rect& rect) const {
    const Vec2 a = apply(rect.origin);
    const Vec2 b = apply(Vec2{rect.maxX(), rect.maxY()});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {abs(b.x - a.x), abs(b.y - a.y)}};
  }
  // This transform applied after inner: result(p) = this(inner(p)).
  constexpr Transform after(const Transform& inner) const {
    return {scaleX * inner.scaleX, scaleY * inner.scaleY, scaleX * inner.translateX + translateX,
            scaleY * inner.translateY + translateY};
  }
  // The inverse; a zero scale maps everything to the translation's inverse origin.
  constexpr Transform inverse() const {
    const float inverseX = scaleX == 0 ? 0 : 1 / scaleX;
    const float inverseY = scaleY == 0 ? 0 : 1 / scaleY;
    return {inverseX, inverseY, -translateX * inverseX, -translateY * inverseY};
  }

 private:
  static constexpr float abs(float v) { return v < 0 ? -v : v; }
};

}  // namespace platform
