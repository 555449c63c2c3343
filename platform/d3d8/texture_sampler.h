// Reading a texel: addressing modes, point and bilinear filtering over the
// decoded 0xAARRGGBB copy of a level.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/d3d8/pixel_pipeline.h"

namespace d3dsw {

// Texel coordinate after addressing; -1 means the border colour.
inline int Address(int i, int size, DWORD mode) {
    // In-range indices skip the addressing modes.
    if (i >= 0 && i < size) return i;
    switch (mode) {
        case D3DTADDRESS_CLAMP: return i < 0 ? 0 : size - 1;
        case D3DTADDRESS_BORDER: return -1;
        case D3DTADDRESS_MIRROR: {
            // Mirroring repeats every 2 * size. For size 4, index 5 maps to 8 - 1 - 5 = 2 and
            // index -1 maps to 7 and then to 0.
            const int period = 2 * size;
            int m = i % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        default: {
            // Wrap, the default for any other mode: C++ % keeps the sign, so -1 with size 4 gives
            // -1 and is moved up to 3.
            const int m = i % size;
            return m < 0 ? m + size : m;
        }
    }
}

// Keeps texel positions of absurd or undefined texture coordinates in int range.
inline float SaneCoordinate(float t) {
    // NaN fails every comparison and becomes 0, and -infinity is held at -2^24. Limiting the
    // magnitude to 2^24 keeps the later float-to-int conversions defined.
    if (!(t > -16777216.0f)) return t != t ? 0.0f : -16777216.0f;
    return t < 16777216.0f ? t : 16777216.0f;
}

inline uint32_t Fetch(const SamplerSetup& s, int x, int y) {
    // The unsigned casts turn negative indices into huge values, so a single comparison checks
    // both bounds.
    if (unsigned(x) < unsigned(s.width) && unsigned(y) < unsigned(s.height))
        return s.texels[size_t(y) * size_t(s.width) + size_t(x)];
    x = Address(x, s.width, s.addressU);
    y = Address(y, s.height, s.addressV);
    // Address returns -1 for the border mode, and OR-ing the two indices catches -1 in either one.
    if ((x | y) < 0) return s.border;
    return s.texels[size_t(y) * size_t(s.width) + size_t(x)];
}

// Blends two channels per 32-bit step, one pair from bytes 0 and 2 and one from bytes 1 and 3. 255
// * 256 + 0x80 still fits in 16 bits, so neither lane carries into the next. w = 0 gives a and w =
// 256 gives b.
inline uint32_t Lerp8(uint32_t a, uint32_t b, uint32_t w) {  // per byte, w in 0..256
    const uint32_t evenA = a & 0x00FF00FFu, evenB = b & 0x00FF00FFu;
    const uint32_t oddA = (a >> 8) & 0x00FF00FFu, oddB = (b >> 8) & 0x00FF00FFu;
    const uint32_t even = ((evenA * (256 - w) + evenB * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint32_t odd = ((oddA * (256 - w) + oddB * w + 0x00800080u) >> 8) & 0x00FF00FFu;
    return even | (odd << 8);
}

inline uint32_t Sample(const SamplerSetup& s, float u, float v) {
    if (!s.texels) return 0xFFFFFFFFu;
    const float fu = SaneCoordinate(u * float(s.width));
    const float fv = SaneCoordinate(v * float(s.height));
    if (!s.linear) return Fetch(s, int(std::floor(fu)), int(std::floor(fv)));
    // Moving back half a texel puts texel centres at zero weight: u * width = 2.5 gives x0 = 2 and
    // wx = 0.
    const float fx = fu - 0.5f, fy = fv - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const int x0 = int(x0f), y0 = int(y0f);
    const uint32_t wx = uint32_t((fx - x0f) * 256.0f), wy = uint32_t((fy - y0f) * 256.0f);
    if (unsigned(x0) + 1 < unsigned(s.width) && unsigned(y0) + 1 < unsigned(s.height)) {
        const uint32_t* t = s.texels + size_t(y0) * size_t(s.width) + size_t(x0);
        const uint32_t top = Lerp8(t[0], t[1], wx);
        return wy == 0 ? top : Lerp8(top, Lerp8(t[s.width], t[s.width + 1], wx), wy);
    }
    // Near the edges each of the four taps goes through Fetch, so the addressing mode and the
    // border colour apply to each one.
    const uint32_t top = Lerp8(Fetch(s, x0, y0), Fetch(s, x0 + 1, y0), wx);
    if (wy == 0) return top;
    return Lerp8(top, Lerp8(Fetch(s, x0, y0 + 1), Fetch(s, x0 + 1, y0 + 1), wx), wy);
}

}  // namespace d3dsw
