/*
 * Tests the P8 and A8P8 codecs. Decoding maps each index through the view's PALETTEENTRY table, or
 * to white when there is no table. Encoding picks the nearest entry, and the lowest index wins a
 * tie. P8 weighs alpha in that match, while A8P8 matches colour only and stores the pixel's alpha
 * in its high byte.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"

namespace {

// This is 1/255 as a float, the factor that turns an 8-bit value into a channel value.
constexpr float K255 = 0.00392156886f;

// The 256 entries start zeroed. The tests treat the fourth byte, peFlags, as the entry's alpha.
struct Palette {
    PALETTEENTRY entries[256] = {};
};

}  // namespace

TEST(PaletteCodecs, DecodeThroughThePaletteOrAsWhiteWithoutOne) {
    Palette palette;
    palette.entries[5] = {255, 0, 51, 128};
    BYTE p8 = 5;
    SurfaceView view = ViewOf(&p8, D3DFMT_P8, 1, 1, 1);
    view.Palette = palette.entries;
    ColorRGBA color;
    MakeCodec(view)->DecodeRow(0, 0, &color);
    ExpectColor(color, {1, 0, 51 * K255, 128 * K255});

    // The low byte 0x05 is the index, and the high byte 0x40 = 64 is the alpha. The decoded alpha
    // comes from this byte, not from entry 5's 128.
    uint16_t a8p8 = 0x4005;
    SurfaceView alphaView = ViewOf(&a8p8, D3DFMT_A8P8, 2, 1, 1);
    alphaView.Palette = palette.entries;
    MakeCodec(alphaView)->DecodeRow(0, 0, &color);
    ExpectColor(color, {1, 0, 51 * K255, 64 * K255});

    // With no palette the colour is white, but the alpha still comes from the stored high byte.
    alphaView.Palette = nullptr;
    MakeCodec(alphaView)->DecodeRow(0, 0, &color);
    ExpectColor(color, {1, 1, 1, 64 * K255});
}

TEST(PaletteCodecs, EncodeTheNearestEntryWithTheLowestIndexWinningTies) {
    Palette palette;
    for (PALETTEENTRY& e : palette.entries) e = {0, 0, 0, 255};
    // Entries 7 and 9 are identical and every other entry is opaque black. Pixel 0 matches them
    // exactly, and pixel 1 (190, 90, 60) is also nearest to them, so the tie goes to index 7 for
    // both.
    palette.entries[7] = palette.entries[9] = {200, 100, 50, 255};
    // The 0xEE fill shows that both bytes are written.
    BYTE p8[2] = {0xEE, 0xEE};
    SurfaceView view = ViewOf(p8, D3DFMT_P8, 2, 2, 1);
    view.Palette = palette.entries;
    const ColorRGBA row[2] = {{200 * K255, 100 * K255, 50 * K255, 1}, {190 * K255, 90 * K255, 60 * K255, 1}};
    MakeCodec(view)->EncodeRow(0, 0, row);
    EXPECT_EQ(p8[0], 7);
    EXPECT_EQ(p8[1], 7);

    // P8 weighs alpha: a transparent pixel picks a transparent entry.
    palette.entries[3] = {0, 0, 0, 0};
    const ColorRGBA clear[2] = {{0, 0, 0, 0}, {0, 0, 0, 1}};
    MakeCodec(view)->EncodeRow(0, 0, clear);
    // Transparent black picks entry 3 (alpha 0) over entry 0 (opaque black), while the opaque
    // pixel keeps entry 0.
    EXPECT_EQ(p8[0], 3);
    EXPECT_EQ(p8[1], 0);

    // Without a palette every entry is white: every pixel is index 0.
    view.Palette = nullptr;
    MakeCodec(view)->EncodeRow(0, 0, row);
    EXPECT_EQ(p8[0], 0);
}

TEST(PaletteCodecs, A8P8MatchesColourOnlyAndStoresAlphaApart) {
    Palette palette;
    for (PALETTEENTRY& e : palette.entries) e = {255, 255, 255, 0};
    // Every other entry is white with alpha 0, so red is nearest to entry 0 and blue is nearest to
    // entry 1.
    palette.entries[0] = {255, 0, 0, 0};
    palette.entries[1] = {0, 0, 255, 0};
    uint16_t a8p8[2] = {};
    SurfaceView view = ViewOf(a8p8, D3DFMT_A8P8, 4, 2, 1);
    view.Palette = palette.entries;
    const ColorRGBA row[2] = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}};
    MakeCodec(view)->EncodeRow(0, 0, row);
    // Opaque red stores alpha 0xFF in the high byte and index 0 in the low byte.
    EXPECT_EQ(a8p8[0], 0xFF00);
    // Alpha 0.5 packs to 0x80, that is trunc(127.5 + 0.5) = 128, in the high byte, with blue's
    // index 1 in the low byte.
    EXPECT_EQ(a8p8[1], 0x8001);

    // Entry alpha does not count: of two equal colours the lower index wins,
    // even when the higher one's alpha matches the pixel.
    palette.entries[4] = {0, 255, 0, 0};
    palette.entries[6] = {0, 255, 0, 255};
    const ColorRGBA green[2] = {{0, 1, 0, 1}, {0, 1, 0, 1}};
    MakeCodec(view)->EncodeRow(0, 0, green);
    EXPECT_EQ(a8p8[0], 0xFF04);
}
