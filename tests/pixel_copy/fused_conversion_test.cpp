// The fused 8-bit conversion gives exactly what the codecs' rows give, for
// every served pair, row lengths around the 8-pixel groups, with and without dither.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gfxlib/pixel/fused_conversion.h"
#include "gfxlib/pixel/pixel_format.h"

namespace {

SurfaceView ViewOf(std::vector<BYTE>& bytes, D3DFORMAT format, UINT width, UINT height, DWORD dither) {
    // Rows get 4 bytes of padding and start filled with 0xAB, so a write into the padding by only
    // one of the two paths makes the buffers differ.
    const INT pitch = INT(width * (FindPixelFormatInfo(format)->bitsPerPixel / 8) + 4);  // padded rows
    bytes.resize(size_t(pitch) * height, 0xAB);
    SurfaceView view = {};
    view.Pixels = bytes.data();
    view.Format = format;
    view.RowPitch = pitch;
    view.SlicePitch = pitch * INT(height);
    // The bounds cover the whole surface, and the region copied is the same.
    view.Bounds = {0, 0, width, height, 0, 1};
    view.Region = view.Bounds;
    view.Dither = dither;
    return view;
}

TEST(FusedConversion, MatchesDecodeRowThenEncodeRow) {
    const D3DFORMAT sources[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
    const D3DFORMAT dests[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                               D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4};
    std::mt19937 random(7);
    for (D3DFORMAT srcFormat : sources)
        for (D3DFORMAT destFormat : dests)
            for (DWORD dither : {0u, 1u})
                for (UINT width : {1u, 7u, 8u, 9u, 17u}) {
                    const UINT height = 5;
                    std::vector<BYTE> src, fused, rows;
                    // The source view never dithers; only the destination's dither setting varies.
                    const SurfaceView srcView = ViewOf(src, srcFormat, width, height, 0);
                    // The random bytes also fill the source padding, which neither path should
                    // read.
                    for (BYTE& b : src) b = BYTE(random());
                    std::unique_ptr<PixelCodec> source(CreatePixelCodec(srcView));
                    std::unique_ptr<PixelCodec> dest(CreatePixelCodec(ViewOf(fused, destFormat, width, height, dither)));
                    const HRESULT result = ConvertFused(*source, *dest);
                    // E_NOTIMPL here means the fused path is unavailable, so the whole test is
                    // skipped rather than failed.
                    if (result == E_NOTIMPL) GTEST_SKIP() << "no AVX2 on this processor";
                    ASSERT_EQ(S_OK, result);

                    // The reference destination has the same format, size, padding and dither as
                    // the fused one.
                    std::unique_ptr<PixelCodec> plain(CreatePixelCodec(ViewOf(rows, destFormat, width, height, dither)));
                    std::vector<ColorRGBA> row(width);
                    for (UINT y = 0; y < height; ++y) {
                        source->DecodeRow(y, 0, row.data());
                        // The reference is built row by row: each source row is decoded into
                        // ColorRGBA and encoded into the same row of the plain destination.
                        plain->EncodeRow(y, 0, row.data());
                    }
                    // Whole buffers are compared, padding included.
                    EXPECT_EQ(rows, fused) << srcFormat << " to " << destFormat << ", dither " << dither
                                           << ", width " << width;
                }
}

TEST(FusedConversion, LeavesOtherPairsAndKeyedSourcesAlone) {
    std::vector<BYTE> src, dest;
    SurfaceView srcView = ViewOf(src, D3DFMT_A8R8G8B8, 16, 2, 0);
    std::unique_ptr<PixelCodec> luminance(CreatePixelCodec(ViewOf(dest, D3DFMT_L8, 16, 2, 0)));
    std::unique_ptr<PixelCodec> source(CreatePixelCodec(srcView));
    // An L8 destination is not a served pair, so the fused conversion declines it.
    EXPECT_EQ(E_NOTIMPL, ConvertFused(*source, *luminance));

    // A colour key on the source is also declined, and the destination bytes must stay as they
    // were.
    srcView.ColorKey = 0xFF102030;
    std::unique_ptr<PixelCodec> keyed(CreatePixelCodec(srcView));
    std::unique_ptr<PixelCodec> packed(CreatePixelCodec(ViewOf(dest, D3DFMT_R5G6B5, 16, 2, 0)));
    const std::vector<BYTE> before = dest;
    EXPECT_EQ(E_NOTIMPL, ConvertFused(*keyed, *packed));
    EXPECT_EQ(before, dest);
}

}  // namespace
