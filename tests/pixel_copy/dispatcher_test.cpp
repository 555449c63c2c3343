// Which copy case serves which request, and what PixelCopier::Copy refuses.
#include <gtest/gtest.h>

#include <numeric>

#include "copy_fixtures.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_copier.h"

using namespace testing_memory;

namespace {

struct Size3 {
    UINT w, h, d;
};

// One dispatch case. The source is always an A8R8G8B8 Image32, and only the destination format and
// size vary.
struct CaseRow {
    const char* name;
    Size3 src;
    Size3 dst;
    D3DFORMAT dstFormat;
    DWORD filter;
    CopyCase expected;
};

// The expectations show the dispatch rules. Same format and size copy raw whatever the filter.
// Same size with a new format converts rows. FILTER_NONE with a size change resamples by none. Box
// does exact 2D halvings and otherwise falls to triangle. Each filter has its own volume case when
// depth changes.
TEST(PixelCopierDispatch, EachRequestGoesToItsCase) {
    const CaseRow rows[] = {
        {"same format and size", {4, 3, 1}, {4, 3, 1}, D3DFMT_A8R8G8B8, FILTER_TRIANGLE, CopyCase::CopyRaw},
        {"same size, point", {4, 3, 1}, {4, 3, 1}, D3DFMT_X8R8G8B8, FILTER_POINT, CopyCase::ConvertRows},
        {"same size, box", {4, 3, 1}, {4, 3, 1}, D3DFMT_R5G6B5, FILTER_BOX | FILTER_DITHER, CopyCase::ConvertRows},
        {"same size, linear mirrored", {4, 3, 1}, {4, 3, 1}, D3DFMT_X8R8G8B8, FILTER_LINEAR | FILTER_MIRROR,
         CopyCase::ConvertRows},
        {"same size volume", {2, 2, 3}, {2, 2, 3}, D3DFMT_X8R8G8B8, FILTER_NONE, CopyCase::ConvertRows},
        {"none", {4, 4, 1}, {8, 8, 1}, D3DFMT_A8R8G8B8, FILTER_NONE, CopyCase::ResampleNone},
        {"point", {3, 1, 1}, {2, 1, 1}, D3DFMT_A8R8G8B8, FILTER_POINT, CopyCase::ResamplePoint},
        {"box halving", {64, 64, 1}, {32, 32, 1}, D3DFMT_A8R8G8B8, FILTER_BOX, CopyCase::ResampleBox},
        {"box halving, other format", {4, 4, 1}, {2, 2, 1}, D3DFMT_R5G6B5, FILTER_BOX, CopyCase::ResampleBox},
        {"box not a halving", {64, 64, 1}, {48, 48, 1}, D3DFMT_A8R8G8B8, FILTER_BOX, CopyCase::ResampleTriangle},
        {"box volume", {4, 4, 2}, {2, 2, 1}, D3DFMT_A8R8G8B8, FILTER_BOX, CopyCase::ResampleBoxVolume},
        {"linear", {4, 4, 1}, {2, 3, 1}, D3DFMT_A8R8G8B8, FILTER_LINEAR, CopyCase::ResampleLinear},
        {"linear volume", {4, 4, 2}, {2, 2, 1}, D3DFMT_A8R8G8B8, FILTER_LINEAR, CopyCase::ResampleLinearVolume},
        {"default copy filter", {64, 64, 1}, {32, 32, 1}, D3DFMT_A8R8G8B8, FILTER_TRIANGLE | FILTER_DITHER,
         CopyCase::ResampleTriangle},
        {"triangle volume", {4, 4, 2}, {3, 3, 1}, D3DFMT_A8R8G8B8, FILTER_TRIANGLE, CopyCase::ResampleTriangleVolume},
    };
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        Image32 src(row.src.w, row.src.h, row.src.d);
        // iota gives every source pixel a different value, starting at 0x40302010.
        std::iota(src.pixels.begin(), src.pixels.end(), 0x40302010u);
        std::vector<uint32_t> dst(size_t(row.dst.w) * row.dst.h * row.dst.d);
        // Only R5G6B5 has 2-byte pixels here. The uint32_t buffer is large enough either way.
        const UINT bytes = row.dstFormat == D3DFMT_R5G6B5 ? 2 : 4;
        const SurfaceView dstView = MemoryView(dst.data(), row.dstFormat, INT(row.dst.w * bytes), row.dst.w,
                                               row.dst.h, row.dst.d, INT(row.dst.w * row.dst.h * bytes));
        PixelCopier copier;
        EXPECT_EQ(S_OK, copier.Copy(dstView, src.View(), row.filter));
        // ServedBy reports the case the last Copy used.
        EXPECT_EQ(row.expected, copier.ServedBy());
    }
}

TEST(PixelCopierDispatch, CopyRawMovesBytesAndConvertRowsKeepsValues) {
    Image32 src(3, 2);
    std::iota(src.pixels.begin(), src.pixels.end(), 0x80FF7F01u);
    Image32 same(3, 2);
    PixelCopier copier;
    // Same format and size take the raw path even under FILTER_LINEAR, so every byte matches.
    ASSERT_EQ(S_OK, copier.Copy(same.View(), src.View(), FILTER_LINEAR));
    EXPECT_EQ(src.pixels, same.pixels);

    std::vector<uint32_t> x8(6);
    ASSERT_EQ(S_OK, copier.Copy(MemoryView(x8.data(), D3DFMT_X8R8G8B8, 12, 3, 2), src.View(), FILTER_POINT));
    // Only the low 24 bits are compared, since X8R8G8B8 does not keep the top byte.
    for (size_t i = 0; i < x8.size(); ++i) EXPECT_EQ(src.pixels[i] & 0xFFFFFF, x8[i] & 0xFFFFFF);
}

struct BlockRow {
    D3DBOX region;
    CopyCase expected;
};

TEST(PixelCopierDispatch, DxtRegionsOffTheBlockGridAreConverted) {
    // An 8x8 DXT1 image is 2x2 blocks with a 16-byte pitch. Boxes whose edges fall on multiples of
    // 4 copy raw. A box cut at row 6, column 2 or row 1 goes through row conversion.
    const BlockRow rows[] = {
        {{0, 0, 8, 8, 0, 1}, CopyCase::CopyRaw},
        {{4, 4, 8, 8, 0, 1}, CopyCase::CopyRaw},
        {{0, 0, 8, 6, 0, 1}, CopyCase::ConvertRows},
        {{2, 0, 6, 4, 0, 1}, CopyCase::ConvertRows},
        {{0, 1, 4, 5, 0, 1}, CopyCase::ConvertRows},
    };
    for (const BlockRow& row : rows) {
        // This packs Left, Top and Bottom into one number that identifies the row in failure
        // messages.
        SCOPED_TRACE(row.region.Left * 100 + row.region.Top * 10 + row.region.Bottom);
        std::vector<BYTE> src(32), dst(32, 0);
        std::iota(src.begin(), src.end(), BYTE(1));
        SurfaceView srcView = MemoryView(src.data(), D3DFMT_DXT1, 16, 8, 8);
        SurfaceView dstView = MemoryView(dst.data(), D3DFMT_DXT1, 16, 8, 8);
        srcView.Region = dstView.Region = row.region;
        PixelCopier copier;
        ASSERT_EQ(S_OK, copier.Copy(dstView, srcView, FILTER_NONE));
        EXPECT_EQ(row.expected, copier.ServedBy());
        // Only the whole-image raw copy is compared with the full source; the (4, 4) box moves a
        // single block.
        if (row.expected == CopyCase::CopyRaw && row.region.Left == 0) {
            EXPECT_EQ(src, dst);
        }
    }
}

TEST(PixelCopierDispatch, PalettisedCopiesMoveIndicesOnlyUnderEqualPalettes) {
    PALETTEENTRY palette[256], other[256];
    for (int i = 0; i < 256; ++i) palette[i] = other[i] = {BYTE(i), BYTE(255 - i), BYTE(i / 2), 255};
    // The two palettes differ only in entry 200's flags, which is enough to make them unequal.
    other[200].peFlags = 254;
    // Index 7 and 9 name the same colour: only a raw move keeps them apart.
    palette[9] = other[9] = palette[7];
    std::vector<BYTE> src = {7, 9, 7, 9}, dst(4, 0);
    SurfaceView srcView = MemoryView(src.data(), D3DFMT_P8, 2, 2, 2);
    SurfaceView dstView = MemoryView(dst.data(), D3DFMT_P8, 2, 2, 2);
    srcView.Palette = palette;

    PixelCopier copier;
    dstView.Palette = palette;
    ASSERT_EQ(S_OK, copier.Copy(dstView, srcView, FILTER_NONE));
    EXPECT_EQ(CopyCase::CopyRaw, copier.ServedBy());
    // Equal palettes move the indices unchanged, so 9 stays 9.
    EXPECT_EQ(src, dst);

    dstView.Palette = other;
    ASSERT_EQ(S_OK, copier.Copy(dstView, srcView, FILTER_NONE));
    EXPECT_EQ(CopyCase::ConvertRows, copier.ServedBy());
    // With unequal palettes each pixel is converted through its colour. Index 9's colour is
    // nearest to entries 7 and 9, and the lower index, 7, wins.
    EXPECT_EQ((std::vector<BYTE>{7, 7, 7, 7}), dst);
}

TEST(PixelCopierDispatch, ColourKeyTurnsMatchingPixelsTransparent) {
    const uint32_t key = 0xFF00FF00;
    Image32 src(2, 2);
    // Pixels 0 and 3 equal the opaque green key. Pixel 1 is already transparent black.
    src.pixels = {key, 0x00000000, 0x80FF00FF, key};
    Image32 dst(2, 2);
    SurfaceView srcView = src.View();
    srcView.ColorKey = key;
    PixelCopier copier;
    ASSERT_EQ(S_OK, copier.Copy(dst.View(), srcView, FILTER_NONE));
    EXPECT_EQ(CopyCase::ConvertRows, copier.ServedBy());
    // Keyed pixels are written as 0, and the other pixels are copied as stored.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0x80FF00FF, 0}), dst.pixels);

    // The integer halving must not skip the key either.
    Image32 half(1, 1);
    // The 2x2 source halves to 1x1. The two keyed pixels count as transparent black and the two as
    // opaque blue, so alpha and blue average to 127.5, which is stored as 128.
    src.pixels = {key, key, Argb(255, 0, 0, 255), Argb(255, 0, 0, 255)};
    ASSERT_EQ(S_OK, copier.Copy(half.View(), srcView, FILTER_BOX));
    EXPECT_EQ(CopyCase::ResampleBox, copier.ServedBy());
    EXPECT_EQ(Argb(128, 0, 0, 128), half.pixels[0]);
}

TEST(PixelCopierDispatch, SignedAndUnsignedNeverMix) {
    // Each V8U8 unit 0x7F81 holds V = 0x7F and U = 0x81.
    std::vector<uint16_t> v8u8(16, 0x7F81);
    const SurfaceView src = MemoryView(v8u8.data(), D3DFMT_V8U8, 8, 4, 4);
    std::vector<uint32_t> out(16, 0);
    PixelCopier copier;
    // Size 4 is a same-size conversion and size 2 is a point resample. Both must refuse the
    // unsigned destination and accept Q8W8V8U8.
    for (UINT size : {4u, 2u}) {
        SCOPED_TRACE(size);
        const SurfaceView argb = MemoryView(out.data(), D3DFMT_A8R8G8B8, INT(size * 4), size, size);
        EXPECT_EQ(E_FAIL, copier.Copy(argb, src, FILTER_POINT | FILTER_DITHER));
        const SurfaceView q8 = MemoryView(out.data(), D3DFMT_Q8W8V8U8, INT(size * 4), size, size);
        EXPECT_EQ(S_OK, copier.Copy(q8, src, FILTER_POINT | FILTER_DITHER));
        EXPECT_EQ(0x7Fu, (out[0] >> 8) & 0xFF);  // V survives; U's -127 moves by the rounding offset
    }
    // Between signed formats of different sizes only point and none resample.
    const SurfaceView q8 = MemoryView(out.data(), D3DFMT_Q8W8V8U8, 8, 2, 2);
    // Box, linear and triangle are refused between signed formats of different sizes, while
    // FILTER_NONE is accepted.
    for (DWORD filter : {FILTER_BOX, FILTER_LINEAR, FILTER_TRIANGLE}) EXPECT_EQ(E_FAIL, copier.Copy(q8, src, filter));
    EXPECT_EQ(S_OK, copier.Copy(q8, src, FILTER_NONE));
}

TEST(PixelCopierDispatch, RefusesBadFilterWordsRegionsAndFormats) {
    Image32 src(2, 2), dst(2, 2);
    PixelCopier copier;
    const struct {
        DWORD filter;
        HRESULT expected;
    } words[] = {
        {0, D3DERR_INVALIDCALL},
        {6, D3DERR_INVALIDCALL},
        {0x105, D3DERR_INVALIDCALL},
        {FILTER_MIRROR_U, D3DERR_INVALIDCALL},
        {FILTER_LINEAR | 0x00100000, D3DERR_INVALIDCALL},
        {FILTER_BOX | 0x80000000, D3DERR_INVALIDCALL},
        {FILTER_LINEAR | FILTER_MIRROR | FILTER_DITHER, S_OK},
        {FILTER_BOX, S_OK},
    };
    // The words with an expected D3DERR_INVALIDCALL are refused: zero, two other listed values, a
    // mirror flag with no filter, and bits outside the known flags. Linear with mirror and dither,
    // and plain box, are accepted.
    for (const auto& w : words) EXPECT_EQ(w.expected, copier.Copy(dst.View(), src.View(), w.filter)) << w.filter;

    SurfaceView inverted = src.View();
    // Left 2 lies past Right 1, so the region is inverted.
    inverted.Region = {2, 0, 1, 2, 0, 1};
    EXPECT_EQ(D3DERR_INVALIDCALL, copier.Copy(dst.View(), inverted, FILTER_NONE));
    SurfaceView huge = src.View();
    // The bottom lies far below the 2-row image.
    huge.Region = {0, 0, 2, 0x40000000, 0, 1};
    EXPECT_EQ(D3DERR_INVALIDCALL, copier.Copy(dst.View(), huge, FILTER_NONE));

    SurfaceView unknown = src.View();
    unknown.Format = D3DFMT_D16;
    // A format with no codec on either side fails with E_FAIL rather than D3DERR_INVALIDCALL.
    EXPECT_EQ(E_FAIL, copier.Copy(dst.View(), unknown, FILTER_NONE));
    EXPECT_EQ(E_FAIL, copier.Copy(unknown, src.View(), FILTER_NONE));
    // After the refused copies, ServedBy reports None.
    EXPECT_EQ(CopyCase::None, copier.ServedBy());
}

}  // namespace
