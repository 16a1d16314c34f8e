/*
 * Blends or copies a row of pixels onto ARGB8888 ones. The untinted rows go four pixels at a time
 * where SSE2 is built in, and the one-pixel functions finish the last zero to three, or do the
 * whole row elsewhere. Both paths must give the same bits for the same pixel, so a change to the
 * rounding of one belongs in the other too. The tinted row has only a one-pixel path.
 */
#include "platform/sdl/RowBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

std::uint32_t blendArgb(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t alpha = source >> 24;
  // The two early returns are needed for exact results: the formula below would turn 255 into 255
  // * 255 >> 8 = 254.
  if (alpha == 0) return target;
  if (alpha == 0xff) return source;
  std::uint32_t blended = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // The alpha channel is weighted by 255 rather than by itself. Source 0x80ff0000 over
    // 0xff0000ff gives alpha 127 + 126 = 253, red 127 and blue 126, so 0xfd7f007e.
    const std::uint32_t weight = shift == 24 ? 0xff : alpha;
    const std::uint32_t s = (source >> shift) & 0xff;
    const std::uint32_t d = (target >> shift) & 0xff;
    blended |= (((s * weight) >> 8) + ((d * (0xff - alpha)) >> 8)) << shift;
  }
  return blended;
}

std::uint32_t swappedRedBlue(std::uint32_t pixel) {
  const std::uint32_t redBlue = pixel & 0xff00ff;
  return (redBlue >> 16) | (redBlue << 16);
}

std::uint32_t blendAbgr(std::uint32_t source, std::uint32_t target) {
  const std::uint32_t alpha = source >> 24;
  if (alpha == 0) return target;
  const std::uint32_t redBlue = swappedRedBlue(source);
  const std::uint32_t green = source & 0xff00;
  if (alpha == 0xff) return 0xff000000 | green | redBlue;
  // Unsigned arithmetic on purpose: a negative difference wraps exactly as SDL's does.
  const std::uint32_t targetRedBlue = target & 0xff00ff;
  const std::uint32_t targetGreen = target & 0xff00;
  const std::uint32_t targetAlpha = target >> 24;
  // Red and blue share one multiplication, 16 bits apart, and the mask drops what spills between
  // them. The shift rounds down: at alpha 128, a channel of 0 over 255 gets 255 - 128 = 127, where
  // blendArgb gives 126.
  const std::uint32_t outRedBlue = (targetRedBlue + ((redBlue - targetRedBlue) * alpha >> 8)) & 0xff00ff;
  const std::uint32_t outGreen = (targetGreen + ((green - targetGreen) * alpha >> 8)) & 0xff00;
  const std::uint32_t outAlpha = alpha + (targetAlpha * (alpha ^ 0xff) >> 8);
  return outRedBlue | outGreen | (outAlpha << 24);
}

#if defined(__SSE2__)

// The unaligned forms let a row start at any pixel.
__m128i load(const std::uint32_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }
void store(std::uint32_t* pixels, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value); }

// Per 32-bit lane: the target where the source is clear, the covering value where it is opaque, else the blend.
__m128i chosen(__m128i alpha, __m128i target, __m128i covering, __m128i blended) {
  const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
  const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(0xff));
  // The masks are all ones or all zeros per lane, so exactly one of the three values survives in
  // each.
  const __m128i mixed = _mm_andnot_si128(_mm_or_si128(clear, opaque), blended);
  return _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, target), _mm_and_si128(opaque, covering)), mixed);
}

// Two pixels widened to 16-bit channels: (s * weight >> 8) + (d * (255 - a) >> 8).
__m128i blendWide(__m128i source, __m128i target) {
  // Copies each pixel's alpha, its fourth 16-bit channel, over all four of its channels.
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
  // The arguments run from the highest channel down, so 0xff lands on the two alpha channels and
  // makes their weight 255 whatever the alpha.
  const __m128i weight = _mm_or_si128(alpha, _mm_set_epi16(0xff, 0, 0, 0, 0xff, 0, 0, 0));
  // For values from 0 to 255, the exclusive or with 0xff equals 255 - a.
  const __m128i rest = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(source, weight), 8),
                       _mm_srli_epi16(_mm_mullo_epi16(target, rest), 8));
}

__m128i blendArgb4(__m128i source, __m128i target) {
  const __m128i zero = _mm_setzero_si128();
  // Interleaving with zero widens bytes to 16 bits; the low half holds the first two pixels, the
  // high half the other two.
  const __m128i low = blendWide(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(target, zero));
  const __m128i high = blendWide(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(target, zero));
  // Both products shifted add up to 255 at most, so the saturating pack changes no value.
  return chosen(_mm_srli_epi32(source, 24), target, source, _mm_packus_epi16(low, high));
}

__m128i swappedRedBlue4(__m128i pixels) {
  const __m128i redBlue = _mm_and_si128(pixels, _mm_set1_epi32(0xff00ff));
  return _mm_or_si128(_mm_srli_epi32(redBlue, 16), _mm_slli_epi32(redBlue, 16));
}

// Two pixels widened to 16-bit channels. The pairwise arithmetic carries
// nothing from one channel into the next (s * a + d * (256 - a) >= 0), so
// each colour channel is d + ((s - d) * a >> 8) = (s * a + d * (256 - a)) >> 8,
// which fits 16 bits, and alpha is a + (d * (255 - a) >> 8).
__m128i blendAbgrWide(__m128i source, __m128i target) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
  // All ones in the alpha channels, which serves both as a mask and as -1 in the sums below.
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i sourceWeight = _mm_andnot_si128(alphaLanes, alpha);
  // Colours get 256 - a; adding -1 makes it 255 - a for alpha. At alpha 128, 0 over 255 gives 255
  // * 128 >> 8 = 127, as in blendAbgr.
  const __m128i targetWeight = _mm_add_epi16(_mm_sub_epi16(_mm_set1_epi16(256), alpha), alphaLanes);
  const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(source, sourceWeight), _mm_mullo_epi16(target, targetWeight));
  // The source weight was zero in the alpha channels, so alpha itself is added only now, after the
  // shift.
  return _mm_add_epi16(_mm_srli_epi16(sum, 8), _mm_and_si128(alphaLanes, alpha));
}

__m128i blendAbgr4(__m128i source, __m128i target) {
  const __m128i zero = _mm_setzero_si128();
  // Puts the source into the target's channel order first, so an opaque pixel can be stored as it
  // is.
  const __m128i upright = _mm_or_si128(_mm_and_si128(source, _mm_set1_epi32(static_cast<int>(0xff00ff00))),
                                       swappedRedBlue4(source));
  const __m128i low = blendAbgrWide(_mm_unpacklo_epi8(upright, zero), _mm_unpacklo_epi8(target, zero));
  const __m128i high = blendAbgrWide(_mm_unpackhi_epi8(upright, zero), _mm_unpackhi_epi8(target, zero));
  return chosen(_mm_srli_epi32(source, 24), target, upright, _mm_packus_epi16(low, high));
}

#endif

}  // namespace

void blendArgbRow(const std::uint32_t* source, std::uint32_t* target, int count) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= count; x += 4) store(target + x, blendArgb4(load(source + x), load(target + x)));
#endif
  for (; x < count; ++x) target[x] = blendArgb(source[x], target[x]);
}

void blendAbgrRow(const std::uint32_t* source, std::uint32_t* target, int count) {
  int x = 0;
#if defined(__SSE2__)
  for (; x + 4 <= count; x += 4) store(target + x, blendAbgr4(load(source + x), load(target + x)));
#endif
  for (; x < count; ++x) target[x] = blendAbgr(source[x], target[x]);
}

void blendTintedRow(const std::uint32_t* source, std::uint32_t* target, int count, bool abgr, Color4B tint) {
  // Only the source's order varies; the target is read and written as ARGB8888.
  const int redShift = abgr ? 0 : 16;
  const int blueShift = abgr ? 16 : 0;
  for (int x = 0; x < count; ++x) {
    const std::uint32_t s = source[x];
    const std::uint32_t d = target[x];
    const std::uint32_t alpha = (s >> 24) * tint.a / 255;
    std::uint32_t red = ((s >> redShift) & 0xff) * tint.r / 255;
    std::uint32_t green = ((s >> 8) & 0xff) * tint.g / 255;
    std::uint32_t blue = ((s >> blueShift) & 0xff) * tint.b / 255;
    // Colours must be multiplied by alpha before the target's share is added; at 255 that would
    // change nothing.
    if (alpha < 255) {
      red = red * alpha / 255;
      green = green * alpha / 255;
      blue = blue * alpha / 255;
    }
    // Opaque white with tint alpha 128 over opaque black: alpha 128, colours 128, rest 127, giving
    // 0xff808080.
    const std::uint32_t rest = 255 - alpha;
    red += rest * ((d >> 16) & 0xff) / 255;
    green += rest * ((d >> 8) & 0xff) / 255;
    blue += rest * (d & 0xff) / 255;
    // No channel passes 255, since the source part is at most alpha and the target part at most
    // rest; the shifts thus need no masks.
    target[x] = (alpha + rest * (d >> 24) / 255) << 24 | red << 16 | green << 8 | blue;
  }
}

void copyAbgrRow(const std::uint32_t* source, std::uint32_t* target, int count) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i greenAlpha = _mm_set1_epi32(static_cast<int>(0xff00ff00));
  for (; x + 4 <= count; x += 4) {
    const __m128i pixels = load(source + x);
    store(target + x, _mm_or_si128(_mm_and_si128(pixels, greenAlpha), swappedRedBlue4(pixels)));
  }
#endif
  for (; x < count; ++x) target[x] = (source[x] & 0xff00ff00) | swappedRedBlue(source[x]);
}

}  // namespace platform
