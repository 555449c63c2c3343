/*
 * Tests CreatePixelCodec. It covers which formats get no codec, the per-pixel size, range and
 * palette flag set for each listed format, and how the view's box, colour key and dither flag
 * become codec fields.
 */
#include <gtest/gtest.h>

#include "codec_test_support.h"

TEST(PixelCodecFactory, ReturnsNullForFormatsWithoutCodec) {
    uint32_t pixel = 0;
    // 12345 is cast into the format type to stand for a value with no table entry.
    for (D3DFORMAT format : {D3DFMT_UNKNOWN, D3DFMT_D16, D3DFMT_D24S8, D3DFMT_INDEX16, (D3DFORMAT)12345})
        EXPECT_EQ(CreatePixelCodec(ViewOf(&pixel, format, 4, 1, 1)), nullptr) << format;
}

// The 8x8 view's box covers columns 2 to 5 and rows 1 to 7, so every codec must report a width of
// 4 and a height of 7.
TEST(PixelCodecFactory, BuildsEveryListedFormatWithItsClassAndAddressing) {
    struct Expectation {
        D3DFORMAT format;
        DWORD bytesPerPixel;
        DWORD range;
        BOOL palettized;
    };
    // A bytesPerPixel of 0 marks the YUV and DXT formats, whose rowBytes is expected to be 0 as
    // well.
    const Expectation cases[] = {
        {D3DFMT_R8G8B8, 3, CODEC_UNSIGNED, 0},   {D3DFMT_A8R8G8B8, 4, CODEC_UNSIGNED, 0},
        {D3DFMT_R5G6B5, 2, CODEC_UNSIGNED, 0},   {D3DFMT_A8, 1, CODEC_UNSIGNED, 0},
        {D3DFMT_A8P8, 2, CODEC_UNSIGNED, 1},     {D3DFMT_P8, 1, CODEC_UNSIGNED, 1},
        {D3DFMT_A8L8, 2, CODEC_UNSIGNED, 0},     {D3DFMT_V8U8, 2, CODEC_SIGNED, 0},
        {D3DFMT_W11V11U10, 4, CODEC_SIGNED, 0},  {D3DFMT_UYVY, 0, CODEC_UNSIGNED, 0},
        {D3DFMT_YUY2, 0, CODEC_UNSIGNED, 0},     {D3DFMT_DXT1, 0, CODEC_UNSIGNED, 0},
        {D3DFMT_DXT5, 0, CODEC_UNSIGNED, 0},
    };
    BYTE pixels[256] = {};
    for (const Expectation& e : cases) {
        SCOPED_TRACE(e.format);
        SurfaceView view = ViewOf(pixels, e.format, 32, 8, 8);
        view.Region = {2, 1, 6, 8, 0, 1};
        auto codec = MakeCodec(view);
        ASSERT_NE(codec, nullptr);
        EXPECT_EQ(codec->bytesPerPixel, e.bytesPerPixel);
        EXPECT_EQ(codec->range, e.range);
        EXPECT_EQ(codec->palettized, e.palettized);
        EXPECT_EQ(codec->width, 4u);
        EXPECT_EQ(codec->height, 7u);
        EXPECT_EQ(codec->rowBytes, 4 * e.bytesPerPixel);
        // Without the Dither flag the codec is given the rounding table.
        EXPECT_EQ(codec->ditherTable, ROUNDING_OFFSETS);
        // Pixel-addressable codecs point at the box's corner; YUV and DXT keep the image.
        const bool addressable = e.bytesPerPixel != 0;
        EXPECT_EQ(codec->pixelAddressable, addressable ? 1 : 0);
        // With a pitch of 32, the box corner (2, 1) lies 32 + 2 * bytesPerPixel bytes in.
        // Addressable codecs start there and rebase their box to (0, 0)-(4, 7). The others keep
        // the image start and the box as given.
        EXPECT_EQ(codec->data, addressable ? pixels + 32 + 2 * e.bytesPerPixel : pixels);
        EXPECT_EQ(codec->box.Left, addressable ? 0u : 2u);
        EXPECT_EQ(codec->box.Bottom, addressable ? 7u : 8u);
    }
}

TEST(PixelCodecFactory, ConvertsTheColorKeyAndChoosesTheOffsetTable) {
    uint32_t pixel = 0;
    SurfaceView view = ViewOf(&pixel, D3DFMT_A8R8G8B8, 4, 1, 1);
    // Read as A8R8G8B8, 0x80FF0040 is alpha 128, red 255, green 0 and blue 64.
    view.ColorKey = 0x80FF0040;
    view.Dither = 1;
    auto codec = MakeCodec(view);
    EXPECT_TRUE(codec->colorKeyEnabled);
    ExpectColor(codec->colorKey, {1, 0, 64 * 0.00392156886f, 128 * 0.00392156886f});
    EXPECT_EQ(codec->ditherTable, DITHER_OFFSETS);
    // The dither offsets are stored in 32nds.
    EXPECT_EQ(DITHER_OFFSETS[0], 31 / 32.0f);
    EXPECT_EQ(DITHER_OFFSETS[1], 15 / 32.0f);  // z = 1 shifts the pattern by one column
    EXPECT_EQ(DITHER_OFFSETS[31], 21 / 32.0f);
}
