/*
 * Tests the DXT block coder: the 8-byte colour block with two 5:6:5 end points and 2-bit indices,
 * plus the DXT1, DXT3 and DXT5 variants that add transparency or alpha. The helpers pull the
 * packed fields back out of an encoded block, so tests check the chosen end points and per-pixel
 * indices and not only the decoded colours. Colours are 32-bit with alpha in the top byte, and the
 * 16 pixels of a block run row by row, four to a row.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gfxlib/pixel/dxt_block.h"

namespace {

constexpr DWORD OPAQUE_WHITE = 0xFFFFFFFF;
constexpr DWORD OPAQUE_BLACK = 0xFF000000;

struct ColorBlock {
    WORD c0;
    WORD c1;
    DWORD indices;
};

// Bytes 0-1 and 2-3 hold the end points c0 and c1 and bytes 4-7 hold the indices; memcpy avoids
// unaligned reads from the byte array.
ColorBlock ReadColorBlock(const BYTE* block) {
    ColorBlock b;
    std::memcpy(&b.c0, block, 2);
    std::memcpy(&b.c1, block + 2, 2);
    std::memcpy(&b.indices, block + 4, 4);
    return b;
}

DWORD ColorIndex(const ColorBlock& b, unsigned k) {
    // Pixel k's index sits in bits 2k and 2k + 1, so for k = 15 the shift is 30.
    return (b.indices >> (2 * k)) & 3u;
}

DWORD AlphaIndex(const BYTE* block, unsigned k) {
    // Alpha indices are 3 bits each starting at byte 2, eight pixels to every 3 bytes; pixel 9
    // reads bytes 5 to 7 and shifts by 3.
    const BYTE* p = block + 2 + 3 * (k / 8);
    const DWORD bits = p[0] | (p[1] << 8) | (p[2] << 16);
    return (bits >> (3 * (k % 8))) & 7u;
}

void Fill(DWORD colors[16], DWORD color) {
    for (unsigned k = 0; k < 16; ++k) colors[k] = color;
}

DWORD WithAlpha(DWORD color, DWORD alpha) {
    // Replaces only the top byte, so alpha must be at most 255.
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace

TEST(DxtColorBlock, DecompressesBothModesAndANullBlock) {
    // c0 red > c1 blue: four colours at thirds.
    const BYTE fourColors[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};  // pixels 0-3: 0, 1, 2, 3
    // Colour 2 is two thirds of c0 plus one third of c1, so red 255 gives 0xAA and blue gives
    // 0x55; colour 3 is the reverse, and pixel 4 repeats index 0.
    DWORD colors[16];
    DecompressColorBlock(fourColors, colors);
    EXPECT_EQ(colors[0], 0xFFFF0000u);
    EXPECT_EQ(colors[1], 0xFF0000FFu);
    EXPECT_EQ(colors[2], 0xFFAA0055u);
    EXPECT_EQ(colors[3], 0xFF5500AAu);
    EXPECT_EQ(colors[4], 0xFFFF0000u);

    // c0 <= c1: the midpoint and transparent black.
    const BYTE threeColors[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    DecompressColorBlock(threeColors, colors);
    // The midpoint of full blue and full red is 127 in each channel, because halving 255 rounds
    // down.
    EXPECT_EQ(colors[2], 0xFF7F007Fu);
    EXPECT_EQ(colors[3], 0x00000000u);

    // A null block decodes to 16 transparent black pixels.
    DecompressColorBlock(nullptr, colors);
    for (DWORD c : colors) EXPECT_EQ(c, 0u);
}

TEST(DxtColorBlock, SingleColourUsesOneEndPointAndIndexZero) {
    DWORD colors[16];
    Fill(colors, 0xFFFF0000);
    BYTE block[8];
    CompressOpaqueColorBlock(colors, block);
    const ColorBlock b = ReadColorBlock(block);
    // Red packs to 0xF800 in 5:6:5; with equal end points and every index at 0, decoding gives red
    // back exactly.
    EXPECT_EQ(b.c0, 0xF800);
    EXPECT_EQ(b.c1, 0xF800);
    EXPECT_EQ(b.indices, 0u);
    DWORD decoded[16];
    DecompressDxt1Block(block, decoded);
    for (DWORD c : decoded) EXPECT_EQ(c, 0xFFFF0000u);
}

TEST(DxtColorBlock, WhiteAndBlackGetTheEndPointsInFourColourMode) {
    DWORD colors[16];
    for (unsigned k = 0; k < 16; ++k) colors[k] = k < 8 ? OPAQUE_WHITE : OPAQUE_BLACK;
    BYTE block[8];
    CompressOpaqueColorBlock(colors, block);
    const ColorBlock b = ReadColorBlock(block);
    EXPECT_EQ(b.c0, 0xFFFF);
    EXPECT_EQ(b.c1, 0x0000);
    // White takes index 0 and black index 1; pixels 8 to 15 each hold 01 in the upper 16 bits,
    // giving 0x5555, and pixels 0 to 7 hold zeros.
    EXPECT_EQ(b.indices, 0x55550000u);
}

TEST(DxtColorBlock, IndicesCutTheSegmentIntoQuarters) {
    // Greys at v = 0.2 and v = 0.3 from white towards black: colour 2 lies at a
    // third, yet v = 0.2 is still in the first quarter.
    DWORD colors[16];
    for (unsigned k = 0; k < 14; ++k) colors[k] = k % 2 ? OPAQUE_BLACK : OPAQUE_WHITE;
    colors[14] = 0xFFCCCCCC;  // 204: v = 51 / 255 = 0.2
    colors[15] = 0xFFB2B2B2;  // 178: v = 77 / 255 = 0.302
    BYTE block[8];
    CompressOpaqueColorBlock(colors, block);
    const ColorBlock b = ReadColorBlock(block);
    ASSERT_EQ(b.c0, 0xFFFF);
    ASSERT_EQ(b.c1, 0x0000);
    EXPECT_EQ(ColorIndex(b, 0), 0u);
    EXPECT_EQ(ColorIndex(b, 1), 1u);
    EXPECT_EQ(ColorIndex(b, 14), 0u);
    // Along the segment the indices run 0, 2, 3, 1 from c0 to c1, and a pixel takes the index of
    // its quarter: 0.2 is below 0.25 and gets index 0, while 0.302 falls in the second quarter and
    // gets index 2.
    EXPECT_EQ(ColorIndex(b, 15), 2u);
}

TEST(DxtColorBlock, FitsAGradientBetweenItsEnds) {
    DWORD colors[16];
    // Red rises from 0 to 240 and green falls from 255 to 15 across the pixels, with blue fixed at
    // 0x40.
    for (unsigned k = 0; k < 16; ++k) colors[k] = 0xFF000000u | (k * 16u) << 16 | (255 - k * 16u) << 8 | 0x40;
    BYTE block[8];
    CompressOpaqueColorBlock(colors, block);
    const ColorBlock b = ReadColorBlock(block);
    EXPECT_GT(b.c0, b.c1);
    // The end colours sit on the first and last pixel (to 5:6:5 precision) ...
    const DWORD first = ExpandRgb565(b.c1), last = ExpandRgb565(b.c0);
    for (unsigned shift = 0; shift < 24; shift += 8) {
        EXPECT_NEAR((first >> shift) & 255, (colors[0] >> shift) & 255, 8);
        EXPECT_NEAR((last >> shift) & 255, (colors[15] >> shift) & 255, 8);
    }
    // ... and the pixels step through colour 1, 3, 2, 0 in order.
    const DWORD stepOfIndex[4] = {3, 0, 2, 1};
    for (unsigned k = 1; k < 16; ++k)
        EXPECT_LE(stepOfIndex[ColorIndex(b, k - 1)], stepOfIndex[ColorIndex(b, k)]) << k;
    EXPECT_EQ(ColorIndex(b, 0), 1u);
    EXPECT_EQ(ColorIndex(b, 15), 0u);
}

TEST(Dxt1Block, TransparencyThresholdAndKey) {
    DWORD colors[16];
    Fill(colors, 0x7FFFFFFF);  // all below 128: fully transparent block
    BYTE block[8];
    CompressDxt1Block(colors, block);
    const ColorBlock b = ReadColorBlock(block);
    EXPECT_EQ(b.c0, 0x0000);
    EXPECT_EQ(b.c1, 0xFFFF);
    // With every pixel transparent, c0 lies below c1, which selects the three-colour mode, and
    // every index is 3, which decodes to transparent black.
    EXPECT_EQ(b.indices, 0xFFFFFFFFu);
    DWORD decoded[16];
    DecompressDxt1Block(block, decoded);
    for (DWORD c : decoded) EXPECT_EQ(c, 0u);

    // Opaque black is present, so the key of the transparent pixels is 1, not 0.
    Fill(colors, OPAQUE_BLACK);
    // Alpha 127 is below the threshold of 128 and counts as transparent; 128 counts as opaque.
    colors[3] = WithAlpha(0x123456, 127);
    colors[5] = WithAlpha(0xFFFFFF, 128);
    CompressDxt1Block(colors, block);
    // The encoder rewrites transparent pixels in the caller's array to the key colour, while
    // opaque pixels keep their alpha.
    EXPECT_EQ(colors[3], 0x00000001u);
    EXPECT_EQ(colors[5], 0x80FFFFFFu);
    DecompressDxt1Block(block, decoded);
    // Every opaque pixel decodes with alpha 255, so the alpha-128 white comes back fully opaque.
    for (unsigned k = 0; k < 16; ++k)
        EXPECT_EQ(decoded[k], k == 3 ? 0u : k == 5 ? OPAQUE_WHITE : OPAQUE_BLACK) << k;
}

TEST(Dxt1Block, OneOpaqueColourAmongTransparentPixels) {
    DWORD colors[16];
    Fill(colors, 0);
    colors[6] = 0xFF00FF00;
    colors[9] = 0xFF00FF00;
    BYTE block[8];
    CompressDxt1Block(colors, block);
    const ColorBlock b = ReadColorBlock(block);
    EXPECT_EQ(b.c0, 0x07E0);
    EXPECT_EQ(b.c1, 0x07E0);
    // Green packs to 0x07E0 for both end points, which keeps the three-colour mode; the green
    // pixels use index 0 and the rest use index 3.
    for (unsigned k = 0; k < 16; ++k) EXPECT_EQ(ColorIndex(b, k), k == 6 || k == 9 ? 0u : 3u) << k;
}

TEST(Dxt3Block, StoresTheTopNibbleOfEachAlpha) {
    DWORD colors[16];
    Fill(colors, OPAQUE_WHITE);
    colors[1] = WithAlpha(0xFFFFFF, 15);     // row 0, column 1
    colors[6] = WithAlpha(0xFFFFFF, 0x80);   // row 1, column 2
    BYTE block[16];
    CompressDxt3Block(colors, block);
    // Each byte holds two pixels, the first in the low nibble: alpha 15 keeps nibble 0 beside
    // pixel 0's F, giving 0x0F, and 0x80 keeps 8 beside pixel 7's F, giving 0xF8.
    const BYTE expectedAlpha[8] = {0x0F, 0xFF, 0xFF, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(block, expectedAlpha, 8), 0);
    DWORD decoded[16];
    DecompressDxt3Block(block, decoded);
    EXPECT_EQ(decoded[0] >> 24, 255u);
    EXPECT_EQ(decoded[1] >> 24, 0u);
    // A nibble decodes by repeating it in both halves, so 8 becomes 0x88, which is 136.
    EXPECT_EQ(decoded[6] >> 24, 136u);
}

TEST(Dxt5Block, ChoosesTheAlphaModeAndIndices) {
    struct Case {
        const char* name;
        BYTE alphas[4];  // repeated over the block
        BYTE a0, a1;
        DWORD indices[4];
        BYTE decoded[4];
    };
    // a0 above a1 selects eight levels, as in the 255-and-0 case; a0 at most a1 selects six levels
    // plus 0 at index 6 and 255 at index 7. In the last case index 5 decodes to (3 * 30 + 4 * 10)
    // / 7 = 18.
    const Case cases[] = {
        {"all opaque", {255, 255, 255, 255}, 255, 255, {0, 0, 0, 0}, {255, 255, 255, 255}},
        {"only 0 and 255", {0, 255, 0, 255}, 255, 0, {1, 0, 1, 0}, {0, 255, 0, 255}},
        {"six levels", {0, 100, 200, 255}, 100, 200, {6, 0, 1, 7}, {0, 100, 200, 255}},
        {"eight levels", {10, 20, 30, 10}, 30, 10, {1, 5, 0, 1}, {10, 18, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD colors[16];
        for (unsigned k = 0; k < 16; ++k) colors[k] = WithAlpha(0x808080, c.alphas[k % 4]);
        BYTE block[16];
        CompressDxt5Block(colors, block);
        EXPECT_EQ(block[0], c.a0);
        EXPECT_EQ(block[1], c.a1);
        DWORD decoded[16];
        DecompressDxt5Block(block, decoded);
        for (unsigned k = 0; k < 16; ++k) {
            EXPECT_EQ(AlphaIndex(block, k), c.indices[k % 4]) << k;
            EXPECT_EQ(decoded[k] >> 24, c.decoded[k % 4]) << k;
        }
    }
}

TEST(Dxt5Block, DecodesTheInterpolatedLevelsOfBothModes) {
    // Pixels 0-7 take indices 0-7.
    BYTE eight[16] = {200, 60, 0x88, 0xC6, 0xFA};
    DWORD decoded[16];
    DecompressDxt5Block(eight, decoded);
    // Index k from 2 to 7 gives ((8 - k) * a0 + (k - 1) * a1) / 7, so index 2 is (6 * 200 + 60) /
    // 7 = 180.
    const DWORD eightLevels[8] = {200, 60, 180, 160, 140, 120, 100, 80};
    for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(decoded[k] >> 24, eightLevels[k]) << k;

    BYTE six[16] = {60, 200, 0x88, 0xC6, 0xFA};
    DecompressDxt5Block(six, decoded);
    // With a0 not above a1, indices 2 to 5 step in fifths, so index 2 is (4 * 60 + 200) / 5 = 88,
    // and indices 6 and 7 are fixed at 0 and 255.
    const DWORD sixLevels[8] = {60, 200, 88, 116, 144, 172, 0, 255};
    for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(decoded[k] >> 24, sixLevels[k]) << k;
}
