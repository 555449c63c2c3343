// Small image files built in memory for the loader tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win32/win32_types.h"

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A bottom-up BMP with a BITMAPINFOHEADER. `row(y)` gives the bytes of picture
// row y (top row 0) without padding; `palette` holds 0x00RRGGBB entries.
inline Bytes MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& palette,
                     const std::function<Bytes(int)>& row) {
    const uint32_t stride = ((width * bits + 31) / 32) * 4;
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    Bytes b = {'B', 'M'};
    Put32(b, offset + stride * height);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0);  // BI_RGB
    Put32(b, stride * height);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, static_cast<uint32_t>(palette.size()));
    Put32(b, 0);
    for (uint32_t entry : palette) Put32(b, entry);  // blue, green, red, reserved
    for (int y = height - 1; y >= 0; --y) {
        Bytes r = row(y);
        r.resize(stride, 0);
        b.insert(b.end(), r.begin(), r.end());
    }
    return b;
}

// 24-bit BMP; `color(x, y)` gives 0x00RRGGBB.
inline Bytes MakeBmp24(int width, int height, const std::function<uint32_t(int, int)>& color) {
    return MakeBmp(width, height, 24, {}, [&](int y) {
        Bytes r;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = color(x, y);
            r.push_back(c & 0xFF);
            r.push_back((c >> 8) & 0xFF);
            r.push_back((c >> 16) & 0xFF);
        }
        return r;
    });
}

// 8-bit BMP; `index(x, y)` picks the palette entry.
inline Bytes MakeBmp8(int width, int height, const std::vector<uint32_t>& palette,
                      const std::function<uint8_t(int, int)>& index) {
    return MakeBmp(width, height, 8, palette, [&](int y) {
        Bytes r;
        for (int x = 0; x < width; ++x) r.push_back(index(x, y));
        return r;
    });
}

// An A8R8G8B8 DDS whose every level of face f is filled with levelColors[f][level].
inline Bytes MakeDds32(int width, int height, const std::vector<std::vector<uint32_t>>& levelColors) {
    const bool cube = levelColors.size() == 6;
    const uint32_t levels = static_cast<uint32_t>(levelColors[0].size());
    Bytes b = {'D', 'D', 'S', ' '};
    Put32(b, 124);
    Put32(b, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000);  // caps, height, width, pixel format, mip count
    Put32(b, height);
    Put32(b, width);
    Put32(b, width * 4);
    Put32(b, 0);
    Put32(b, levels);
    for (int i = 0; i < 11; ++i) Put32(b, 0);
    Put32(b, 32);    // pixel format size
    Put32(b, 0x41);  // RGB with alpha
    Put32(b, 0);
    Put32(b, 32);
    Put32(b, 0x00FF0000);
    Put32(b, 0x0000FF00);
    Put32(b, 0x000000FF);
    Put32(b, 0xFF000000);
    Put32(b, 0x1000 | 0x400000 | 0x8);  // texture, mipmap, complex
    Put32(b, cube ? 0x200 | 0xFC00 : 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    for (const std::vector<uint32_t>& face : levelColors) {
        int w = width, h = height;
        for (uint32_t color : face) {
            for (int i = 0; i < w * h; ++i) Put32(b, color);
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
    }
    return b;
}

}  // namespace fixtures
