#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"

namespace platform {

// Rows of pixels drawn over ARGB8888 pixels with the arithmetic of SDL's own
// unscaled blits on x86 (SDL 2), so a frame drawn with these matches SDL's to
// the bit. Each source pixel with alpha 0 leaves its target, alpha 255 covers
// it, and any other alpha blends.

// Blends ARGB8888 pixels: each channel c becomes (s * a >> 8) + (d * (255 - a) >> 8),
// alpha counting as a channel whose source is 255.
void blendArgbRow(const std::uint32_t* source, std::uint32_t* target, int count);

// Blends ABGR8888 pixels (R, G, B, A bytes): red and blue are blended as one
// 32-bit pair, d + ((s - d) * a >> 8), green alike, alpha a + (d * (255 - a) >> 8).
void blendAbgrRow(const std::uint32_t* source, std::uint32_t* target, int count);

// Copies ABGR8888 pixels as ARGB8888 ones.
void copyAbgrRow(const std::uint32_t* source, std::uint32_t* target, int count);

// Blends pixels (ABGR8888 when abgr, else ARGB8888) tinted: each channel and
// alpha first multiplied by the tint's and divided by 255, colours then by
// alpha, and d becomes s + (255 - a) * d / 255, alpha included (SDL's tinted
// blend, which also gives its tinted copy of an opaque picture).
void blendTintedRow(const std::uint32_t* source, std::uint32_t* target, int count, bool abgr, Color4B tint);

}  // namespace platform
