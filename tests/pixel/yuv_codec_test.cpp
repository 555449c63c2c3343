#include <gtest/gtest.h>

#include <cstring>

#include "codec_test_support.h"

namespace {

const ColorRGBA WHITE = {1, 1, 1, 1};
const ColorRGBA BLACK = {0, 0, 0, 1};
const ColorRGBA RED = {1, 0, 0, 1};

}  // namespace

TEST(YuvCodec, EncodesStudioRangeWhiteAndBlackInEachByteOrder) {
    struct Case {
        D3DFORMAT format;
        BYTE expected[8];
    };
    // Row 0: white, black (chroma from white); row 1: black, white.
    const Case cases[] = {
        {D3DFMT_UYVY, {128, 235, 128, 16, 128, 16, 128, 235}},
        {D3DFMT_YUY2, {235, 128, 16, 128, 16, 128, 235, 128}},
    };
    for (const Case& c : cases) {
        BYTE pixels[8] = {};
        {
            auto codec = MakeCodec(ViewOf(pixels, c.format, 4, 2, 2));
            const ColorRGBA row0[2] = {WHITE, BLACK};
            const ColorRGBA row1[2] = {BLACK, WHITE};
            codec->EncodeRow(0, 0, row0);
            codec->EncodeRow(1, 0, row1);
        }  // the last row reaches memory when the codec is deleted
        EXPECT_EQ(std::memcmp(pixels, c.expected, 8), 0) << c.format;
    }
}

TEST(YuvCodec, DecodesLumaAndClampsColours) {
    // Y 235 and 16 with neutral chroma; then Y 235 with V 255, red past 1.
    BYTE pixels[8] = {128, 235, 128, 16, 128, 235, 255, 235};
    auto codec = MakeCodec(ViewOf(pixels, D3DFMT_UYVY, 8, 4, 1));
    ColorRGBA row[4];
    codec->DecodeRow(0, 0, row);
    const float nearWhite = 219 * 0.00456620986f;
    EXPECT_LT(nearWhite, 1.0f);
    ExpectColor(row[0], {nearWhite, nearWhite, nearWhite, 1});
    ExpectColor(row[1], {0, 0, 0, 1});
    EXPECT_EQ(row[2].r, 1.0f);
    EXPECT_LT(row[2].g, nearWhite);
}

TEST(YuvCodec, BoxCuttingPairsKeepsTheNeighboursStoredColour) {
    // Two grey pairs: Y 100, 110 and 120, 130 with neutral chroma.
    BYTE pixels[8] = {128, 100, 128, 110, 128, 120, 128, 130};
    SurfaceView view = ViewOf(pixels, D3DFMT_UYVY, 8, 4, 1);
    view.Region = {1, 0, 3, 1, 0, 1};
    {
        auto codec = MakeCodec(view);
        ColorRGBA row[2];
        codec->DecodeRow(0, 0, row);
        EXPECT_EQ(row[0].r, 94 * 0.00456620986f);
        EXPECT_EQ(row[1].r, 104 * 0.00456620986f);
        const ColorRGBA written[2] = {WHITE, RED};
        codec->EncodeRow(0, 0, written);
    }
    // Pixel 0 keeps its grey and the pair's chroma; pixel 3 keeps its luma under
    // the chroma of the new red pixel 2 (Y 81, Cb 91, Cr 240).
    const BYTE expected[8] = {128, 100, 128, 235, 91, 81, 240, 130};
    EXPECT_EQ(std::memcmp(pixels, expected, 8), 0);
}

TEST(YuvCodec, BoxOutsideTheImageIsNeverTouched) {
    BYTE pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SurfaceView view = ViewOf(pixels, D3DFMT_YUY2, 8, 4, 1);
    view.Region = {2, 0, 6, 1, 0, 1};
    {
        auto codec = MakeCodec(view);
        ColorRGBA row[4] = {WHITE, WHITE, WHITE, WHITE};
        codec->EncodeRow(0, 0, row);
        codec->DecodeRow(0, 0, row);
        ExpectColor(row[0], WHITE);
    }
    const BYTE unchanged[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(pixels, unchanged, 8), 0);
}
