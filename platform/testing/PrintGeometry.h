/*
 * GoogleTest finds PrintTo by argument-dependent lookup, so the overloads belong in the namespace
 * of the types they print.
 */
#pragma once

#include <ostream>

#include "platform/core/Geometry.h"

namespace platform {

// Readable points and sizes in test failure messages.
inline void PrintTo(const Vec2& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }
inline void PrintTo(const Size& size, std::ostream* out) { *out << size.width << " x " << size.height; }
// Origin (1, 2) with size 3 by 4 prints as [1, 2 3 x 4].
inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "[" << rect.origin.x << ", " << rect.origin.y << " " << rect.size.width << " x " << rect.size.height << "]";
}

}  // namespace platform
