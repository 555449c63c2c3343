// Alpha compression of the DXT formats; the colour half is the colour fit.
#include <cstdint>

#include "gfxlib/pixel/dxt_block.h"

namespace {

inline DWORD AlphaOf(DWORD color) {
    return color >> 24;
}

// The smallest 24-bit colour that no pixel with alpha 128 or more has.
DWORD UnusedOpaqueColor(const DWORD colors[16]) {
    // At most 16 keys can be in use, so the search ends by key 16 at the latest; opaque colours 0,
    // 1 and 2 give 3.
    for (DWORD key = 0;; ++key) {
        bool used = false;
        for (unsigned k = 0; k < 16 && !used; ++k)
            used = AlphaOf(colors[k]) >= 128 && (colors[k] & 0x00FFFFFFu) == key;
        if (!used) return key;
    }
}

}  // namespace

void CompressOpaqueColorBlock(const DWORD colors[16], BYTE* block) {
    // A keyLow of all 255 bytes above a keyHigh of 0 puts no channel within the keys, so every
    // pixel takes part.
    CompressColorBlock(colors, block, 0x00FFFFFFu, 0x00000000u);
}

void CompressDxt1Block(DWORD colors[16], BYTE* block) {
    bool allOpaque = true;
    for (unsigned k = 0; k < 16; ++k) allOpaque = allOpaque && AlphaOf(colors[k]) >= 128;
    if (allOpaque) {
        CompressOpaqueColorBlock(colors, block);
        return;
    }
    // Transparent pixels take a colour no opaque pixel has, so the key excludes exactly them.
    const DWORD key = UnusedOpaqueColor(colors);
    // The caller's colours are rewritten with the alpha byte cleared, since the key lies below
    // 2^24.
    for (unsigned k = 0; k < 16; ++k)
        if (AlphaOf(colors[k]) < 128) colors[k] = key;
    // Only the rewritten pixels match the key exactly, so they alone get index 3, which decodes to
    // transparent black.
    CompressColorBlock(colors, block, key, key);
}

void CompressDxt3Block(const DWORD colors[16], BYTE* block) {
    for (unsigned row = 0; row < 4; ++row) {
        DWORD word = 0;
        for (unsigned column = 0; column < 4; ++column)
            word += (AlphaOf(colors[row * 4 + column]) >> 4) << (4 * column);
        block[2 * row] = static_cast<BYTE>(word);
        block[2 * row + 1] = static_cast<BYTE>(word >> 8);
    }
    CompressOpaqueColorBlock(colors, block + 8);
}

void CompressDxt5Block(const DWORD colors[16], BYTE* block) {
    DWORD maxAlpha = 0, minAlpha = 255;
    for (unsigned k = 0; k < 16; ++k) {
        const DWORD a = AlphaOf(colors[k]);
        if (a > maxAlpha) maxAlpha = a;
        if (a < minAlpha) minAlpha = a;
    }

    // Six levels keep exact 0 and 255 beside an inner range; eight levels span min to max.
    bool sixLevels = false;
    DWORD a0 = maxAlpha, a1 = minAlpha;
    // When lo is below hi, a0 below a1 selects the decoder's six-level mode; one inner value or
    // none leaves eight levels from 255 to 0.
    if (maxAlpha == 255 && minAlpha == 0) {
        DWORD lo = 255, hi = 0;
        for (unsigned k = 0; k < 16; ++k) {
            const DWORD a = AlphaOf(colors[k]);
            if (a != 0 && a < lo) lo = a;
            if (a != 255 && a > hi) hi = a;
        }
        sixLevels = lo < hi;
        a0 = sixLevels ? lo : 255;
        a1 = sixLevels ? hi : 0;
    }

    block[0] = static_cast<BYTE>(a0);
    block[1] = static_cast<BYTE>(a1);
    uint64_t indices = 0;
    // Equal end points leave every index 0, which decodes to a0, so diff is never 0 in the
    // division.
    if (a0 != a1) {
        const int32_t levels = sixLevels ? 5 : 7;
        const int32_t diff = static_cast<int32_t>(a0) - static_cast<int32_t>(a1);
        const int32_t half = diff >> 1;
        for (int k = 15; k >= 0; --k) {
            const int32_t alpha = static_cast<int32_t>(AlphaOf(colors[k]));
            uint64_t index;
            if (sixLevels && alpha == 0) {
                index = 6;
            } else if (sixLevels && alpha == 255) {
                index = 7;
            } else {
                // With a0 200, a1 60 and alpha 130: (70 x 7 + 70) / 140 = 4, giving index 5,
                // decoded as 120.
                const int32_t t = ((static_cast<int32_t>(a0) - alpha) * levels + half) / diff;
                index = t >= levels ? 1 : t > 0 ? static_cast<uint64_t>(t) + 1 : 0;
            }
            // Pixel 15 is shifted in first, so pixel k ends at bits 3k.
            indices = (indices << 3) | index;
        }
    }
    for (unsigned i = 0; i < 6; ++i) block[2 + i] = static_cast<BYTE>(indices >> (8 * i));
    CompressOpaqueColorBlock(colors, block + 8);
}
