#include <cstring>

#include "gfxlib/pixel/dxt_block.h"

namespace {

inline WORD LoadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

inline DWORD Channel(DWORD color, unsigned shift) {
    return (color >> shift) & 255u;
}

// Per red, green and blue byte: (w0 x c0 + w1 x c1 + round) / divisor; alpha 255.
inline DWORD MixRgb(DWORD c0, DWORD w0, DWORD c1, DWORD w1, DWORD round, DWORD divisor) {
    DWORD mixed = 0xFF000000u;
    for (unsigned shift = 0; shift < 24; shift += 8)
        mixed |= ((w0 * Channel(c0, shift) + w1 * Channel(c1, shift) + round) / divisor) << shift;
    return mixed;
}

}  // namespace

void DecompressColorBlock(const BYTE* block, DWORD colors[16]) {
    if (block == nullptr) {
        std::memset(colors, 0, 16 * sizeof(DWORD));
        return;
    }
    const WORD c0 = LoadWord(block);
    const WORD c1 = LoadWord(block + 2);
    DWORD palette[4];
    palette[0] = ExpandRgb565(c0);
    palette[1] = ExpandRgb565(c1);
    if (c0 > c1) {
        palette[2] = MixRgb(palette[0], 2, palette[1], 1, 1, 3);
        palette[3] = MixRgb(palette[0], 1, palette[1], 2, 1, 3);
    } else {
        palette[2] = MixRgb(palette[0], 1, palette[1], 1, 0, 2);
        palette[3] = 0;
    }
    DWORD indices;
    std::memcpy(&indices, block + 4, 4);
    for (unsigned k = 0; k < 16; ++k, indices >>= 2) colors[k] = palette[indices & 3u];
}

void DecompressDxt1Block(const BYTE* block, DWORD colors[16]) {
    DecompressColorBlock(block, colors);
    for (unsigned k = 0; k < 16; ++k)
        if ((colors[k] >> 24) == 0) colors[k] = 0;
}

void DecompressDxt3Block(const BYTE* block, DWORD colors[16]) {
    DecompressColorBlock(block + 8, colors);
    for (unsigned row = 0; row < 4; ++row) {
        const DWORD alphas = LoadWord(block + 2 * row);
        for (unsigned column = 0; column < 4; ++column) {
            const DWORD alpha = ((alphas >> (4 * column)) & 15u) * 17u;
            DWORD& c = colors[row * 4 + column];
            c = (c & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}

void DecompressDxt5Block(const BYTE* block, DWORD colors[16]) {
    DecompressColorBlock(block + 8, colors);
    const DWORD a0 = block[0];
    const DWORD a1 = block[1];
    DWORD levels[8] = {a0, a1};
    if (a1 < a0) {
        for (DWORD i = 1; i < 7; ++i) levels[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (DWORD i = 1; i < 5; ++i) levels[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        levels[6] = 0;
        levels[7] = 255;
    }
    for (unsigned half = 0; half < 2; ++half) {
        const BYTE* p = block + 2 + 3 * half;
        DWORD indices = p[0] | (p[1] << 8) | (p[2] << 16);
        for (unsigned k = half * 8; k < half * 8 + 8; ++k, indices >>= 3)
            colors[k] = (colors[k] & 0x00FFFFFFu) | (levels[indices & 7u] << 24);
    }
}
