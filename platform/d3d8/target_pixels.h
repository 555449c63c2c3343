// Pixels of the formats a back buffer can have, to and from 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/d3d8/d3d8_types.h"

namespace d3dsw {

// Copies the top bits of the field into the low bits so the full range maps onto 0..255: 5-bit 31
// gives 248 | 7 = 255 and 0 stays 0, and Expand6 turns 63 into 252 | 3 = 255.
inline uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }

// Narrow formats truncate each channel; formats without alpha read as opaque.
inline uint32_t PackTargetPixel(D3DFORMAT format, uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
        // Keeps the top 5, 6 and 5 bits of red, green and blue, so red 200 is stored as 25 and
        // alpha is dropped.
        case D3DFMT_R5G6B5: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        // The spare top bit is always written as 1; the unpack side ignores it.
        case D3DFMT_X1R5G5B5: return 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        case D3DFMT_X8R8G8B8: return argb | 0xFF000000u;
        // Any other format, such as A8R8G8B8, stores the 32-bit value unchanged.
        default: return argb;
    }
}

inline uint32_t UnpackTargetPixel(D3DFORMAT format, uint32_t packed) {
    switch (format) {
        case D3DFMT_R5G6B5:
            return 0xFF000000u | (Expand5((packed >> 11) & 31) << 16) | (Expand6((packed >> 5) & 63) << 8) |
                   Expand5(packed & 31);
        case D3DFMT_X1R5G5B5:
            return 0xFF000000u | (Expand5((packed >> 10) & 31) << 16) | (Expand5((packed >> 5) & 31) << 8) |
                   Expand5(packed & 31);
        case D3DFMT_X8R8G8B8: return packed | 0xFF000000u;
        default: return packed;
    }
}

// Reads 2 bytes for the 16-bit formats and 4 for the rest; memcpy lets the pixel sit at any
// address.
inline uint32_t LoadTargetPixel(D3DFORMAT format, const BYTE* at) {
    if (format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5) {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return UnpackTargetPixel(format, v);
    }
    uint32_t v;
    std::memcpy(&v, at, 4);
    return UnpackTargetPixel(format, v);
}

inline void StoreTargetPixel(D3DFORMAT format, BYTE* at, uint32_t argb) {
    const uint32_t packed = PackTargetPixel(format, argb);
    if (format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5) {
        // Pack leaves only 16 meaningful bits for these formats, so the truncation loses nothing.
        const uint16_t v = uint16_t(packed);
        std::memcpy(at, &v, 2);
    } else {
        std::memcpy(at, &packed, 4);
    }
}

// A row of the target as 0x00RRGGBB, the form the window shows.
inline void TargetRowToXrgb(D3DFORMAT format, const BYTE* row, uint32_t* out, UINT width) {
    if (format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5) {
        // 16-bit rows go through the full unpack one pixel at a time; 32-bit rows are copied whole
        // and only their alpha byte is cleared.
        for (UINT x = 0; x < width; ++x) out[x] = LoadTargetPixel(format, row + 2 * x) & 0x00FFFFFFu;
        return;
    }
    std::memcpy(out, row, size_t(width) * 4);
    for (UINT x = 0; x < width; ++x) out[x] &= 0x00FFFFFFu;
}

inline UINT TargetPixelBytes(D3DFORMAT format) {
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 ? 2 : 4;
}

}  // namespace d3dsw
