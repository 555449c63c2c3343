// Per-component single-precision arithmetic on ColorRGBA for the filters. Each
// operation rounds to single precision exactly as the scalar expression would,
// so the vector and the scalar forms give identical bits.
#pragma once

#include "gfxlib/pixel/color_rgba.h"

#if defined(__SSE__)
#include <xmmintrin.h>

struct Color4 {
    __m128 v;
};
inline Color4 Load(const ColorRGBA& c) { return {_mm_loadu_ps(&c.r)}; }
inline void Store(ColorRGBA& c, Color4 x) { _mm_storeu_ps(&c.r, x.v); }
inline Color4 operator+(Color4 a, Color4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline Color4 operator*(float w, Color4 a) { return {_mm_mul_ps(_mm_set1_ps(w), a.v)}; }
#else
struct Color4 {
    float r, g, b, a;
};
inline Color4 Load(const ColorRGBA& c) { return {c.r, c.g, c.b, c.a}; }
inline void Store(ColorRGBA& c, Color4 x) { c = {x.r, x.g, x.b, x.a}; }
inline Color4 operator+(Color4 a, Color4 b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color4 operator*(float w, Color4 a) { return {w * a.r, w * a.g, w * a.b, w * a.a}; }
#endif

// acc += w * c, rounded after the product and after the sum.
inline void AddWeighted(ColorRGBA& acc, float w, const ColorRGBA& c) { Store(acc, Load(acc) + w * Load(c)); }
