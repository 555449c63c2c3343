/*
 * Tests the DXT codec through its row interface. Test images are built from whole opaque blocks
 * with CompressOpaqueColorBlock. A codec from MakeCodec then encodes or decodes ColorRGBA rows,
 * and a fresh codec decodes the result to check it. The cases cover boxes that cut blocks by
 * column or by row, block rows written out of order, rows read back before their block is stored,
 * surfaces narrower than a block, premultiplied DXT2 and DXT4 storage, the DXT1 alpha cut-off, and
 * boxes that reach past the image. The narrow-surface test resets its codec before reading the
 * bytes, so it relies on encoded blocks being in memory once the codec is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "codec_test_support.h"
#include "gfxlib/pixel/dxt_block.h"

namespace {

const ColorRGBA RED = {1, 0, 0, 1};
const ColorRGBA GREEN = {0, 1, 0, 1};
const ColorRGBA BLUE = {0, 0, 1, 1};
const ColorRGBA WHITE = {1, 1, 1, 1};
const ColorRGBA BLACK = {0, 0, 0, 1};

// A DXT1 image of blocksWide x blocksHigh blocks, every block one opaque colour.
struct Dxt1Image {
    // Each DXT1 block takes 8 bytes, so a block row is 8 * blocksWide bytes; for example, (2, 1)
    // gives a pitch of 16 and 16 bytes holding two blocks. bytes is sized from pitch, which works
    // only because pitch is declared before bytes; swapping the two fields would read pitch before
    // it is set.
    Dxt1Image(DWORD blocksWide, DWORD blocksHigh, DWORD color)
        : pitch(8 * blocksWide), bytes(pitch * blocksHigh) {
        DWORD colors[16];
        for (DWORD& c : colors) c = color;
        // Every 8-byte slot is compressed from the same 16 texels, so each block decodes to the
        // one colour given.
        for (size_t offset = 0; offset < bytes.size(); offset += 8) CompressOpaqueColorBlock(colors, &bytes[offset]);
    }
    // width and height are in pixels, while the pitch passed on is in bytes per block row.
    SurfaceView View(DWORD width, DWORD height) { return ViewOf(bytes.data(), D3DFMT_DXT1, pitch, width, height); }

    INT pitch;
    std::vector<BYTE> bytes;
};

// A new codec is made on every call, so the row is read from what is already in memory rather than
// from another codec's pending block. The row has codec->width entries, which is the width of the
// view's box.
std::vector<ColorRGBA> DecodeRowOf(const SurfaceView& view, DWORD y) {
    auto codec = MakeCodec(view);
    std::vector<ColorRGBA> row(codec->width);
    codec->DecodeRow(y, 0, row.data());
    return row;
}

// All the listed rows go through one codec, in the order given. That codec is destroyed on return,
// so the writes have reached memory once the call ends.
void EncodeRows(const SurfaceView& view, std::initializer_list<std::pair<DWORD, ColorRGBA>> rows) {
    auto codec = MakeCodec(view);
    for (const auto& [y, color] : rows) {
        std::vector<ColorRGBA> row(codec->width, color);
        codec->EncodeRow(y, 0, row.data());
    }
}

}  // namespace

// Columns 2 to 5 cover the right half of block 0 and the left half of block 1. The codec must keep
// the stored colour of columns 0, 1, 6 and 7, which the test expects to decode as RED.
TEST(DxtCodec, BoxCuttingBlocksKeepsTheColumnsOutsideIt) {
    Dxt1Image image(2, 1, 0xFFFF0000);
    SurfaceView box = image.View(8, 4);
    box.Region = {2, 0, 6, 4, 0, 1};
    EncodeRows(box, {{0, GREEN}, {1, GREEN}, {2, GREEN}, {3, GREEN}});
    for (DWORD y = 0; y < 4; ++y) {
        const std::vector<ColorRGBA> row = DecodeRowOf(image.View(8, 4), y);
        for (DWORD x = 0; x < 8; ++x) ExpectColor(row[x], x < 2 || x >= 6 ? RED : GREEN);
    }
}

TEST(DxtCodec, RowsTheBoxLeavesOutKeepTheirStoredPixels) {
    Dxt1Image image(1, 2, 0xFFFF0000);
    SurfaceView box = image.View(4, 8);
    box.Region = {0, 1, 4, 7, 0, 1};  // rows 1 to 6: neither block row is whole
    // y counts from the top of the box, so box row 0 is image row 1 and box row 5 is image row 6.
    // Rows 2 to 5 lie inside the box but are not written, so they keep their red.
    EncodeRows(box, {{0, BLUE}, {5, GREEN}});
    const ColorRGBA expected[8] = {RED, BLUE, RED, RED, RED, RED, GREEN, RED};
    for (DWORD y = 0; y < 8; ++y) ExpectColor(DecodeRowOf(image.View(4, 8), y)[0], expected[y]);
}

// Moving back to the upper block row must not lose the pending lower one. Returning to the lower
// block row for row 5 must re-read its stored blue, so that only row 5 turns green.
TEST(DxtCodec, BlockRowsWrittenOutOfOrderLoseNothing) {
    Dxt1Image image(1, 2, 0xFFFF0000);
    // Lower block row first, then the upper one, then one row of the lower again.
    EncodeRows(image.View(4, 8), {{4, BLUE}, {5, BLUE}, {6, BLUE}, {7, BLUE}, {0, WHITE}, {1, WHITE},
                                  {2, WHITE}, {3, WHITE}, {5, GREEN}});
    const ColorRGBA expected[8] = {WHITE, WHITE, WHITE, WHITE, BLUE, GREEN, BLUE, BLUE};
    for (DWORD y = 0; y < 8; ++y) ExpectColor(DecodeRowOf(image.View(4, 8), y)[3], expected[y]);
}

TEST(DxtCodec, ReadsBackRowsNotYetWrittenInTheCurrentBlockRow) {
    // The block is stored as one opaque colour, which the test expects to decode as BLUE.
    Dxt1Image image(1, 1, 0xFF0000FF);
    auto codec = MakeCodec(image.View(4, 4));
    std::vector<ColorRGBA> row(4, WHITE);
    codec->EncodeRow(0, 0, row.data());
    // Row 2 has not been written yet in this block, so it reads back the stored blue, while row 0
    // reads back the white that is still pending in the same codec.
    codec->DecodeRow(2, 0, row.data());
    ExpectColor(row[1], BLUE);
    codec->DecodeRow(0, 0, row.data());
    ExpectColor(row[1], WHITE);
}

TEST(DxtCodec, NarrowSurfacesRepeatTheirRealPixelsAcrossTheBlock) {
    struct Case {
        DWORD width, height;
    };
    // Widths and heights are 1, 2 or 4, so the masks in the check below fold each block position
    // onto a real pixel.
    for (const Case& c : {Case{1, 4}, Case{2, 4}, Case{4, 1}, Case{4, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The stored red outside the surface must not take part in the fit.
        Dxt1Image image(1, 1, 0xFFFF0000);
        auto codec = MakeCodec(image.View(c.width, c.height));
        for (DWORD y = 0; y < c.height; ++y) {
            std::vector<ColorRGBA> row(c.width);
            for (DWORD x = 0; x < c.width; ++x) row[x] = (x + y) % 2 ? BLACK : WHITE;
            codec->EncodeRow(y, 0, row.data());
        }
        codec.reset();
        DWORD decoded[16];
        DecompressDxt1Block(image.bytes.data(), decoded);
        for (unsigned k = 0; k < 16; ++k) {
            // For a power-of-two size n, x & (n - 1) maps the block column to a real column. Width
            // 2 gives columns 0, 1, 0, 1, and width 1 gives column 0 everywhere. Every texel of
            // the block must therefore repeat the checkerboard of the real pixels.
            const DWORD x = (k % 4) & (c.width - 1), y = (k / 4) & (c.height - 1);
            EXPECT_EQ(decoded[k], (x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu) << k;
        }
    }
}

TEST(DxtCodec, PremultipliedFormatsRoundTripThroughPremultipliedStorage) {
    constexpr float K255 = 0.00392156886f;
    struct Case {
        D3DFORMAT format;
        float storedAlpha;  // DXT2 keeps four bits of alpha: 128 comes back as 136
    };
    // DXT4 keeps the 8-bit alpha 0.5 as 128, while DXT2 brings it back as 136.
    for (const Case& c : {Case{D3DFMT_DXT4, 128 * K255}, Case{D3DFMT_DXT2, 136 * K255}}) {
        SCOPED_TRACE(c.format);
        std::vector<BYTE> block(16, 0);
        SurfaceView view = ViewOf(block.data(), c.format, 16, 4, 4);
        EncodeRows(view, {{0, {0.5f, 0.25f, 0, 0.5f}}, {1, {0.5f, 0.25f, 0, 0.5f}},
                          {2, {0.5f, 0.25f, 0, 0.5f}}, {3, {0.5f, 0.25f, 0, 0.5f}}});
        // (64, 32, 0) premultiplied is stored as 5:6:5 (8, 8, 0) and expands to (66, 32, 0).
        EXPECT_EQ(block[8] | block[9] << 8, 0x4100);
        // Decoding divides the expanded colour by the stored alpha. For DXT4 red is 66/128, and
        // for DXT2 it is 66/136.
        const ColorRGBA decoded = DecodeRowOf(view, 2)[3];
        ExpectColor(decoded, {66 * K255 / c.storedAlpha, 32 * K255 / c.storedAlpha, 0, c.storedAlpha});
    }
    // A colour channel at or above its alpha decodes as 1; alpha 0 as black.
    std::vector<BYTE> block(16, 0);
    block[0] = 40;                   // a0 = 40, a1 = 0: pixel 0 takes index 0
    block[8] = 0xFF, block[9] = 0xFF;  // c0 = c1 = white
    block[10] = 0xFF, block[11] = 0xFF;
    block[2] = 0x01 << 3;            // pixel 1: index 1, alpha 0
    // This hand-built DXT4 block has white endpoints. Pixel 0 has alpha 40, and pixel 1 has alpha
    // 0.
    const std::vector<ColorRGBA> row = DecodeRowOf(ViewOf(block.data(), D3DFMT_DXT4, 16, 4, 4), 0);
    ExpectColor(row[0], {1, 1, 1, 40 * K255});
    ExpectColor(row[1], {0, 0, 0, 0});
}

TEST(DxtCodec, Dxt1KeepsAlphaFromOneHalfUp) {
    // 0.5 packs to 128 and stays opaque; 0.49 packs to 125 and becomes transparent.
    std::vector<BYTE> block(8, 0);
    SurfaceView view = ViewOf(block.data(), D3DFMT_DXT1, 8, 4, 1);
    EncodeRows(view, {{0, {1, 1, 1, 0.5f}}});
    ExpectColor(DecodeRowOf(view, 0)[2], WHITE);
    // The same view and block are written again, so the 0.49 encode replaces the earlier opaque
    // block.
    EncodeRows(view, {{0, {1, 1, 1, 0.49f}}});
    ExpectColor(DecodeRowOf(view, 0)[2], {0, 0, 0, 0});
}

// The box runs from row 2 to row 6 of a 4-row image, so it reaches past the bottom. The test
// expects no byte of the block to change, even for box row 0, which lies on image row 2.
TEST(DxtCodec, BoxOutsideTheImageIsNeverTouched) {
    Dxt1Image image(1, 1, 0xFFFF0000);
    const std::vector<BYTE> before = image.bytes;
    SurfaceView view = image.View(4, 4);
    view.Region = {0, 2, 4, 6, 0, 1};
    EncodeRows(view, {{0, GREEN}, {3, GREEN}});
    EXPECT_EQ(image.bytes, before);
}
