#include <cstdint>
#include <cstring>

#include "gfxlib/pixel/dxt_block.h"

namespace {

inline WORD LoadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Red, green and blue bytes in 21-bit lanes (blue lowest), room for the sums
// and products of the mixes below without carries between lanes.
constexpr uint64_t LANE_ONES = 1u | (uint64_t(1) << 21) | (uint64_t(1) << 42);

inline uint64_t SpreadRgb(DWORD c) {
    return (c & 255u) | (uint64_t((c >> 8) & 255u) << 21) | (uint64_t((c >> 16) & 255u) << 42);
}

// The low byte of each lane, packed back as a colour with alpha 255.
inline DWORD GatherRgb(uint64_t lanes) {
    return 0xFF000000u | DWORD(lanes & 255u) | (DWORD((lanes >> 21) & 255u) << 8) | (DWORD((lanes >> 42) & 255u) << 16);
}

// Per channel (2 x a + b + 1) / 3: x / 3 is (x x 683) >> 11 exactly for every x < 2048.
inline DWORD TwoThirdsMix(uint64_t a, uint64_t b) {
    return GatherRgb(((2 * a + b + LANE_ONES) * 683) >> 11);
}

// The four colours an 8-byte colour block's indices name.
inline void ColorPalette(const BYTE* block, DWORD palette[4]) {
    const WORD c0 = LoadWord(block);
    const WORD c1 = LoadWord(block + 2);
    palette[0] = ExpandRgb565(c0);
    palette[1] = ExpandRgb565(c1);
    const uint64_t s0 = SpreadRgb(palette[0]), s1 = SpreadRgb(palette[1]);
    if (c0 > c1) {
        palette[2] = TwoThirdsMix(s0, s1);
        palette[3] = TwoThirdsMix(s1, s0);
    } else {
        palette[2] = GatherRgb((s0 + s1) >> 1);  // (c0 + c1) / 2 per channel
        palette[3] = 0;  // transparent black
    }
}

inline DWORD ColorIndices(const BYTE* block) {
    DWORD indices;
    std::memcpy(&indices, block + 4, 4);
    return indices;
}

// The colour block's red, green and blue with the given alpha bytes.
inline void CombineWithAlpha(const BYTE* colorBlock, const DWORD alphas[16], DWORD colors[16]) {
    DWORD palette[4];
    ColorPalette(colorBlock, palette);
    const DWORD indices = ColorIndices(colorBlock);
    for (unsigned k = 0; k < 16; ++k)
        colors[k] = (palette[(indices >> (2 * k)) & 3u] & 0x00FFFFFFu) | (alphas[k] << 24);
}

}  // namespace

void DecompressColorBlock(const BYTE* block, DWORD colors[16]) {
    if (block == nullptr) {
        std::memset(colors, 0, 16 * sizeof(DWORD));
        return;
    }
    DWORD palette[4];
    ColorPalette(block, palette);
    const DWORD indices = ColorIndices(block);
    for (unsigned k = 0; k < 16; ++k) colors[k] = palette[(indices >> (2 * k)) & 3u];
}

void DecompressDxt1Block(const BYTE* block, DWORD colors[16]) {
    // The only colour with alpha 0, colour 3 of the three-colour mode, is 0 entirely already.
    DecompressColorBlock(block, colors);
}

void DecompressDxt3Block(const BYTE* block, DWORD colors[16]) {
    DWORD alphas[16];
    for (unsigned row = 0; row < 4; ++row) {
        const DWORD nibbles = LoadWord(block + 2 * row);
        for (unsigned column = 0; column < 4; ++column)
            alphas[row * 4 + column] = ((nibbles >> (4 * column)) & 15u) * 17u;
    }
    CombineWithAlpha(block + 8, alphas, colors);
}

void DecompressDxt5Block(const BYTE* block, DWORD colors[16]) {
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
    uint64_t bits = 0;
    for (unsigned i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    DWORD alphas[16];
    for (unsigned k = 0; k < 16; ++k) alphas[k] = levels[(bits >> (3 * k)) & 7u];
    CombineWithAlpha(block + 8, alphas, colors);
}
