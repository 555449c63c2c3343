/*
 * Tests the uncompressed row codecs one stored unit at a time. Each ROW_CASES entry is decoded
 * through a one-pixel view over a 32-bit word, then re-encoded with the rounding table and with
 * dither. Further tests cover single-field edge cases, the dither pattern over column, row and
 * slice, box offsets, and colour-key matching.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codec_test_support.h"

namespace {

constexpr float K255 = 0.00392156886f;
// This is 1/15 as a float, the step of a 4-bit field.
constexpr float K15 = 0.0666666701f;

// One stored unit of every uncompressed format: its exact decode and its
// re-encoding with the rounding offsets and with the dither offset of pixel
// (0, 0, 0), 31/32. Fields a format does not read are written 0.
struct RowCase {
    D3DFORMAT format;
    // The unit size in bytes: the encoded results are masked to this many low bytes before they
    // are compared.
    unsigned bytes;
    uint32_t stored;
    ColorRGBA decoded;
    uint32_t rounded;
    uint32_t dithered;
};

// X8R8G8B8 and X4R4G4B4 re-encode their unused bits as zero. In Q8W8V8U8, U = -1/128 comes back as
// 0. No case here changes under the dither offset.
const RowCase ROW_CASES[] = {
    {D3DFMT_R8G8B8, 3, 0xFF8000, {1, 128 * K255, 0, 1}, 0xFF8000, 0xFF8000},
    {D3DFMT_A8R8G8B8, 4, 0x80FF4000, {1, 64 * K255, 0, 128 * K255}, 0x80FF4000, 0x80FF4000},
    {D3DFMT_X8R8G8B8, 4, 0xAB00FF00, {0, 1, 0, 1}, 0x0000FF00, 0x0000FF00},
    {D3DFMT_R5G6B5, 2, 0xFFFF, {1, 1, 1, 1}, 0xFFFF, 0xFFFF},
    {D3DFMT_R5G6B5, 2, 0x07E0, {0, 1, 0, 1}, 0x07E0, 0x07E0},
    {D3DFMT_X1R5G5B5, 2, 0xFC00, {1, 0, 0, 1}, 0x7C00, 0x7C00},
    {D3DFMT_A1R5G5B5, 2, 0x801F, {0, 0, 1, 1}, 0x801F, 0x801F},
    {D3DFMT_A4R4G4B4, 2, 0xF0F8, {0, 1, 8 * K15, 1}, 0xF0F8, 0xF0F8},
    {D3DFMT_X4R4G4B4, 2, 0xFF00, {1, 0, 0, 1}, 0x0F00, 0x0F00},
    {D3DFMT_R3G3B2, 1, 0xE3, {1, 0, 1, 1}, 0xE3, 0xE3},
    {D3DFMT_A8, 1, 0x7F, {1, 1, 1, 127 * K255}, 0x7F, 0x7F},
    {D3DFMT_A8R3G3B2, 2, 0xFF1C, {0, 1, 0, 1}, 0xFF1C, 0xFF1C},
    {D3DFMT_L8, 1, 0xFF, {1, 1, 1, 1}, 0xFF, 0xFF},
    {D3DFMT_A8L8, 2, 0x80FF, {1, 1, 1, 128 * K255}, 0x80FF, 0x80FF},
    {D3DFMT_A4L4, 1, 0xF5, {5 * K15, 5 * K15, 5 * K15, 1}, 0xF5, 0xF5},
    // Signed: -1 comes back as -127 (0x81) since -127.5 truncates toward zero.
    {D3DFMT_V8U8, 2, 0x7F80, {-1, 127 / 128.0f, 0, 1}, 0x7F81, 0x7F81},
    {D3DFMT_L6V5U5, 2, 0xFC1F, {-1 / 16.0f, 0, 0, 1}, 0xFC00, 0xFC00},
    {D3DFMT_X8L8V8U8, 4, 0xFFFF8001, {1 / 128.0f, -1, 0, 1}, 0x00FF8101, 0x00FF8101},
    {D3DFMT_Q8W8V8U8, 4, 0x807F01FF, {-1 / 128.0f, 1 / 128.0f, 127 / 128.0f, -1}, 0x817F0100, 0x817F0100},
    {D3DFMT_V16U16, 4, 0x80007FFF, {32767 / 32768.0f, -1, 0, 1}, 0x80017FFF, 0x80017FFF},
    {D3DFMT_W11V11U10, 4, 0x002FFE00, {-1, 1023 / 1024.0f, 1 / 1024.0f, 1}, 0x002FFE01, 0x002FFE01},
};

// The word starts as all ones, so any byte the codec fails to write shows up. The result keeps
// only the unit's bytes; for example, 2 bytes masks with 0xFFFF. Four bytes are returned whole
// because 1u << 32 is undefined.
uint32_t EncodeOne(D3DFORMAT format, unsigned bytes, const ColorRGBA& color, DWORD dither) {
    uint32_t unit = 0xFFFFFFFF;
    SurfaceView view = ViewOf(&unit, format, 4, 1, 1);
    view.Dither = dither;
    MakeCodec(view)->EncodeRow(0, 0, &color);
    return bytes == 4 ? unit : unit & ((1u << (8 * bytes)) - 1u);
}

ColorRGBA DecodeOne(const SurfaceView& view) {
    // The -9 fill shows any channel the decoder leaves unwritten.
    ColorRGBA color{-9, -9, -9, -9};
    MakeCodec(view)->DecodeRow(0, 0, &color);
    return color;
}

}  // namespace

TEST(RowCodecs, DecodeStoredUnitsExactlyAndEncodeThemBackWithBothOffsetTables) {
    for (const RowCase& c : ROW_CASES) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " stored 0x" << std::hex << c.stored);
        uint32_t unit = c.stored;
        ExpectColor(DecodeOne(ViewOf(&unit, c.format, 4, 1, 1)), c.decoded);
        EXPECT_EQ(EncodeOne(c.format, c.bytes, c.decoded, 0), c.rounded);
        EXPECT_EQ(EncodeOne(c.format, c.bytes, c.decoded, 1), c.dithered);
    }
}

TEST(RowCodecs, FieldEdgeCases) {
    // A1R5G5B5 alpha is not scaled: 0.5 or more sets the bit.
    EXPECT_EQ(EncodeOne(D3DFMT_A1R5G5B5, 2, {0, 0, 0, 0.49f}, 0), 0x0000u);
    EXPECT_EQ(EncodeOne(D3DFMT_A1R5G5B5, 2, {0, 0, 0, 0.5f}, 0), 0x8000u);
    // Luminance uses the BT.709 weights: trunc(0.2125 x 255 + 0.5) = 54.
    EXPECT_EQ(EncodeOne(D3DFMT_L8, 1, {1, 0, 0, 1}, 0), 54u);
    // A8 stores only alpha, so the colour channels do not change the stored 0xFF.
    EXPECT_EQ(EncodeOne(D3DFMT_A8, 1, {0.3f, 0.7f, 0.1f, 1}, 0), 0xFFu);
    // Signed fields are masked, so values near +1 from a wider format wrap.
    EXPECT_EQ(EncodeOne(D3DFMT_V8U8, 2, {32767 / 32768.0f, 0, 0, 1}, 0), 0x0080u);
    // Both fields are stored: -1 as 0x81, and -0.5 as 0xC1, which is -63.
    EXPECT_EQ(EncodeOne(D3DFMT_V8U8, 2, {-1, -0.5f, 0, 1}, 0), 0xC181u);
    // The third channel is the 11-bit field at bit 21. 3/1024 stores 3 there, and -1 stores 0x401,
    // the 11-bit pattern of -1023.
    EXPECT_EQ(EncodeOne(D3DFMT_W11V11U10, 4, {0, 0, 3 / 1024.0f, 1}, 0), 3u << 21);
    EXPECT_EQ(EncodeOne(D3DFMT_W11V11U10, 4, {0, 0, -1, 1}, 0), 0x401u << 21);
}

TEST(RowCodecs, DitherOffsetsFollowColumnRowAndSlice) {
    // 10.3 + offset reaches 11 only for offsets of 0.7 or more.
    const float value = 10.3f / 255.0f;
    const ColorRGBA row[4] = {{0, 0, 0, value}, {0, 0, 0, value}, {0, 0, 0, value}, {0, 0, 0, value}};
    // A pitch of 4 and a slice pitch of 16 lay the array out as slice, row, column. Setting
    // Region.Back to 2 makes the box two slices deep.
    BYTE pixels[2][4][4] = {};  // slice, row, column
    SurfaceView view = ViewOf(pixels, D3DFMT_A8, 4, 4, 4);
    view.SlicePitch = 16;
    view.Region.Back = 2;
    view.Dither = 1;
    {
        auto codec = MakeCodec(view);
        for (DWORD z = 0; z < 2; ++z)
            for (DWORD y = 0; y < 4; ++y) codec->EncodeRow(y, z, row);
    }
    // An 11 marks each position whose offset is 0.7 or more. Slice 1's pattern is shifted one
    // column from slice 0's.
    const BYTE expected[2][4][4] = {
        {{11, 10, 11, 10}, {10, 11, 10, 10}, {11, 10, 11, 10}, {10, 10, 10, 10}},
        {{10, 11, 10, 11}, {11, 10, 10, 10}, {10, 11, 10, 11}, {10, 10, 10, 10}},
    };
    EXPECT_EQ(std::memcmp(pixels, expected, sizeof(pixels)), 0);
}

TEST(RowCodecs, BoxOffsetsTheFirstPixel) {
    uint32_t pixels[4][5] = {};
    pixels[2][3] = 0xFF102030;
    pixels[3][4] = 0xFF405060;
    // The pitch is 20 bytes for 5 pixels a row. The box's first pixel is column 3 of row 2, so box
    // row 1, column 1 is pixels[3][4].
    SurfaceView view = ViewOf(pixels, D3DFMT_A8R8G8B8, 20, 5, 4);
    view.Region = {3, 2, 5, 4, 0, 1};
    auto codec = MakeCodec(view);
    ColorRGBA row[2];
    codec->DecodeRow(0, 0, row);
    ExpectColor(row[0], {0x10 * K255, 0x20 * K255, 0x30 * K255, 1});
    codec->DecodeRow(1, 0, row);
    ExpectColor(row[1], {0x40 * K255, 0x50 * K255, 0x60 * K255, 1});
    // Row 1's decode is written back, so pixels[3][3..4] keep their values. pixels[3][2], left of
    // the box, must stay untouched.
    codec->EncodeRow(1, 0, row);
    EXPECT_EQ(pixels[3][4], 0xFF405060u);
    EXPECT_EQ(pixels[3][2], 0u);
}

TEST(RowCodecs, ColorKeyMatchesAllFourChannelsAndSkipsSignedFormats) {
    uint32_t pixels[2] = {0x00FF00FF, 0x00FF00FE};
    SurfaceView view = ViewOf(pixels, D3DFMT_X8R8G8B8, 8, 2, 1);
    ColorRGBA row[2];

    // X8R8G8B8 decodes alpha as 1, so pixel 0 matches this key in all four channels and decodes as
    // transparent black. Pixel 1 differs in blue and decodes as stored.
    view.ColorKey = 0xFFFF00FF;  // X8R8G8B8 decodes alpha as exactly 1
    MakeCodec(view)->DecodeRow(0, 0, row);
    ExpectColor(row[0], {0, 0, 0, 0});
    ExpectColor(row[1], {1, 0, 254 * K255, 1});

    // A key alpha of 0x7F cannot equal the decoded alpha of 1, so nothing is keyed.
    view.ColorKey = 0x7FFF00FF;
    MakeCodec(view)->DecodeRow(0, 0, row);
    ExpectColor(row[0], {1, 0, 1, 1});

    view.ColorKey = 0;  // no key: even transparent black decodes as stored
    uint32_t black = 0;
    view.Pixels = &black;
    view.Region.Right = 1;
    auto unkeyed = MakeCodec(view);
    EXPECT_FALSE(unkeyed->colorKeyEnabled);

    uint16_t signedZero = 0;  // decodes to (0, 0, 0, 1)
    SurfaceView signedView = ViewOf(&signedZero, D3DFMT_V8U8, 2, 1, 1);
    // The key equals the decoded (0, 0, 0, 1), yet signed formats ignore it.
    signedView.ColorKey = 0xFF000000;
    ExpectColor(DecodeOne(signedView), {0, 0, 0, 1});
}
