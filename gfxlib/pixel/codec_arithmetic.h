// Arithmetic shared by the pixel codecs: single-precision reciprocals,
// truncation toward zero, the luminance weights and row addressing.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfxlib/pixel/color_rgba.h"
#include "gfxlib/pixel/pixel_codec.h"
#include "platform/d3d8/d3d8.h"

// Single-precision 1/255, the scale of every 8-bit channel.
constexpr float INV_255 = 1.0f / 255.0f;

// Single-precision 1/(2^bits - 1): the decode scale of an unsigned field.
// Full scale times it rounds to exactly 1.
constexpr float UnsignedFieldScale(unsigned bits) {
    return 1.0f / float((1u << bits) - 1u);
}

// 2^(bits-1): the encode scale of a signed field; its inverse is exact.
constexpr float SignedFieldRange(unsigned bits) {
    return float(1u << (bits - 1u));
}

// Four pixels of blue, green, red and alpha bytes as colours: float(byte) x
// INV_255 per channel. Without keepAlpha, alpha becomes `alpha`.
inline void BgraBytesToColors4(const BYTE* p, ColorRGBA* to, bool keepAlpha, float alpha) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_unpacklo_epi8(units, zero), high = _mm_unpackhi_epi8(units, zero);
    const __m128 scale = _mm_set1_ps(INV_255);
    auto put = [&](__m128i bgraInts, ColorRGBA* out) {
        __m128 bgra = _mm_mul_ps(_mm_cvtepi32_ps(bgraInts), scale);
        if (!keepAlpha)
            bgra = _mm_or_ps(_mm_and_ps(bgra, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))),
                             _mm_setr_ps(0.0f, 0.0f, 0.0f, alpha));
        _mm_storeu_ps(&out->r, _mm_shuffle_ps(bgra, bgra, _MM_SHUFFLE(3, 0, 1, 2)));
    };
    put(_mm_unpacklo_epi16(low, zero), to);
    put(_mm_unpackhi_epi16(low, zero), to + 1);
    put(_mm_unpacklo_epi16(high, zero), to + 2);
    put(_mm_unpackhi_epi16(high, zero), to + 3);
#else
    for (unsigned j = 0; j < 4; ++j, p += 4)
        to[j] = {p[2] * INV_255, p[1] * INV_255, p[0] * INV_255, keepAlpha ? p[3] * INV_255 : alpha};
#endif
}

// Truncation toward zero. A conversion, not a rounding-mode dependent
// operation, so the process-wide rounding mode is neither used nor changed.
inline int32_t TruncToInt(float value) {
    return static_cast<int32_t>(value);
}

// trunc(value) clamped to a byte; NaN gives 0.
inline uint8_t TruncToByte(float value) {
    if (!(value >= 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(static_cast<int32_t>(value));
}

// BT.709 luma of a colour, in single precision, summed left to right.
inline float LuminanceOf(const ColorRGBA& c) {
    return 0.212500006f * c.r + 0.715399981f * c.g + 0.0720999986f * c.b;
}

// The offsets of one row of the rounding table for row y, slice z: entry x AND 3
// belongs to pixel x.
inline const float* RowOffsets(const float* table, uint32_t y, uint32_t z) {
    return table + (y & 3u) * 8u + (z & 3u);
}

// The box lies inside the image (Bounds) and its edges rounded out to whole
// storage units (pairs, 4x4 blocks) cannot overflow.
inline bool BoxInsideBounds(const D3DBOX& box, const D3DBOX& bounds) {
    return box.Left <= box.Right && box.Right <= bounds.Right && box.Top <= box.Bottom &&
           box.Bottom <= bounds.Bottom && box.Front <= box.Back && box.Back <= bounds.Back &&
           bounds.Right <= 0xFFFFFFFCu;
}

// First byte of row y of slice z of a pixel-addressable codec's box.
inline BYTE* RowAddress(const PixelCodec& codec, DWORD y, DWORD z) {
    return codec.data + static_cast<std::ptrdiff_t>(y) * codec.rowPitch +
           static_cast<std::ptrdiff_t>(z) * codec.slicePitch;
}
