// Exact results of the scaling filters on small fixtures.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "copy_fixtures.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/resample_box.h"
#include "gfxlib/pixel/resample_taps.h"

using namespace testing_memory;

namespace {

// The value each channel of an 8-bit format takes from the mean of four.
uint32_t Mean4(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3) {
    // Each channel's four values are summed with 2 added before the shift by 2, so the mean rounds
    // half up: channel values 1, 1, 2, 2 give (6 + 2) >> 2 = 2, and 1, 1, 1, 2 give (5 + 2) >> 2 =
    // 1.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((Channel(p0, shift) + Channel(p1, shift) + Channel(p2, shift) + Channel(p3, shift) + 2) >> 2) << shift;
    return out;
}

// wa x a + wb x b per channel, encoded as an 8-bit channel is.
uint32_t Blend(float wa, uint32_t a, float wb, uint32_t b) {
    // The two weighted channels are added in float and re-encoded once, so a test comparing
    // against this must use the same weights and the same order of terms.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Encode8(wa * Decode8(Channel(a, shift)) + wb * Decode8(Channel(b, shift))) << shift;
    return out;
}

// A fresh PixelCopier per call means ServedBy reports only this copy; the case check is non-fatal,
// so the HRESULT is still handed back for the caller to assert on.
HRESULT Resample(Image32& dst, Image32& src, DWORD filter, CopyCase expected) {
    PixelCopier copier;
    const HRESULT hr = copier.Copy(dst.View(), src.View(), filter);
    EXPECT_EQ(expected, copier.ServedBy());
    return hr;
}

// A fixed seed keeps each test's pixels the same on every run, and each 32-bit draw fills all four
// channels at once.
void FillRandom(std::vector<uint32_t>& pixels, uint32_t seed) {
    std::mt19937 random(seed);
    for (uint32_t& p : pixels) p = random();
}

// The white last row and column of src and the zeroed ones of reference differ only where a 5x5 to
// 2x2 box could reach past the first 4x4 pixels, so equal outputs show that the fifth row and
// column are never read.
TEST(BoxFilter, FiveByFiveUsesTheFirstFourRowsAndColumns) {
    Image32 src(5, 5);
    FillRandom(src.pixels, 1);
    Image32 reference = src;
    for (UINT i = 0; i < 5; ++i) src.at(4, i) = src.at(i, 4) = 0xFFFFFFFF;
    for (UINT i = 0; i < 5; ++i) reference.at(4, i) = reference.at(i, 4) = 0;
    Image32 dst(2, 2), expected(2, 2);
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_BOX, CopyCase::ResampleBox));
    ASSERT_EQ(S_OK, Resample(expected, reference, FILTER_BOX, CopyCase::ResampleBox));
    EXPECT_EQ(expected.pixels, dst.pixels);
    EXPECT_EQ(Mean4(src.at(2, 2), src.at(3, 2), src.at(2, 3), src.at(3, 3)), dst.at(1, 1));
}

// One source column halved to one column: each destination pixel should come from source rows 2y
// and 2y + 1 only.
TEST(BoxFilter, OneColumnAveragesVerticalPairs) {
    Image32 src(1, 8);
    FillRandom(src.pixels, 2);
    Image32 dst(1, 4);
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_BOX, CopyCase::ResampleBox));
    for (UINT y = 0; y < 4; ++y) {
        uint32_t expected = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float a = Decode8(Channel(src.at(0, 2 * y), shift));
            const float b = Decode8(Channel(src.at(0, 2 * y + 1), shift));
            // Each of the two rows is counted twice, as in a 2x2 box whose single column stands on
            // both sides; the additions are grouped as written because float sums can differ with
            // their order.
            expected |= Encode8(0.25f * (((a + a) + b) + b)) << shift;
        }
        EXPECT_EQ(expected, dst.at(0, y)) << y;
    }
}

// Red is 0, 8, ..., 56 with mean 28; green is half of that, mean 14; blue is 255 minus red, mean
// 227; alpha stays 255.
TEST(BoxFilter, VolumeAveragesEightValues) {
    Image32 src(2, 2, 2);
    const uint32_t values[8] = {0, 8, 16, 24, 32, 40, 48, 56};
    for (int i = 0; i < 8; ++i) src.pixels[i] = Argb(255, values[i], values[i] / 2, 255 - values[i]);
    Image32 dst(1, 1);
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_BOX, CopyCase::ResampleBoxVolume));
    EXPECT_EQ(Argb(255, 28, 14, 227), dst.pixels[0]);
}

// All four source pixels share the colour bits 0x1234 and differ only in the alpha bit, so the
// result shows how the 1-bit alpha averages: two set bits out of four (a mean of exactly one half)
// already set it.
TEST(BoxFilter, A1R5G5B5AlphaFollowsTheMajority) {
    for (int setBits = 0; setBits <= 4; ++setBits) {
        // The destination starts as 0xFFFF so any bit the copy leaves unwritten would show.
        std::vector<uint16_t> src(4), dst(1, 0xFFFF);
        for (int i = 0; i < 4; ++i) src[i] = uint16_t((i < setBits ? 0x8000 : 0) | 0x1234);
        PixelCopier copier;
        ASSERT_EQ(S_OK, copier.Copy(MemoryView(dst.data(), D3DFMT_A1R5G5B5, 2, 1, 1),
                                    MemoryView(src.data(), D3DFMT_A1R5G5B5, 4, 2, 2), FILTER_BOX));
        EXPECT_EQ(setBits >= 2 ? 0x9234 : 0x1234, dst[0]) << setBits;
    }
}

// One packed format to test, with its size in bytes per pixel.
struct PackedFormatRow {
    D3DFORMAT format;
    UINT bytes;
    std::vector<uint32_t> halfwayFields;  // fields whose float mean may round an exact half down
};

// The integer loops round each mean half up exactly. The float path agrees,
// except that a mean ending in exactly .5 may round down there in 5-bit fields
// (x/31 in single precision falls just short of the half) and in luminance
// (its weights sum to just under 1).
TEST(BoxFilter, IntegerLoopsMatchTheFloatPath) {
    // Each mask names a field whose integer result may come out one above the float result;
    // formats with no masks must match bit for bit.
    const PackedFormatRow rows[] = {
        {D3DFMT_A8R8G8B8, 4, {}},
        {D3DFMT_X8R8G8B8, 4, {}},
        {D3DFMT_R5G6B5, 2, {0xF800, 0x001F}},
        {D3DFMT_X1R5G5B5, 2, {0x7C00, 0x03E0, 0x001F}},
        {D3DFMT_A1R5G5B5, 2, {0x7C00, 0x03E0, 0x001F}},
        {D3DFMT_A4R4G4B4, 2, {}},
        {D3DFMT_X4R4G4B4, 2, {}},
        {D3DFMT_R3G3B2, 1, {}},
        {D3DFMT_A8R3G3B2, 2, {}},
        {D3DFMT_A8, 1, {}},
        {D3DFMT_L8, 1, {0xFF}},
        {D3DFMT_A8L8, 2, {0x00FF}},
        {D3DFMT_A4L4, 1, {0x0F}},
    };
    // 16 x 6 halves to 8 x 3, so each destination buffer is a quarter of the source's bytes.
    const UINT w = 16, h = 6;
    for (const PackedFormatRow& row : rows) {
        SCOPED_TRACE(row.format);
        std::vector<BYTE> src(w * h * row.bytes), packed(w * h * row.bytes / 4, 0), viaFloat(packed.size(), 0);
        // Seeding with the format gives each format its own bytes while keeping runs repeatable.
        std::mt19937 random(row.format);
        for (BYTE& b : src) b = BYTE(random());
        const SurfaceView srcView = MemoryView(src.data(), row.format, INT(w * row.bytes), w, h);
        // Destination row pitch: 8 pixels times the pixel size, with no padding.
        const INT half = INT(w / 2 * row.bytes);
        std::unique_ptr<PixelCodec> source(CreatePixelCodec(srcView));
        std::unique_ptr<PixelCodec> a(CreatePixelCodec(MemoryView(packed.data(), row.format, half, w / 2, h / 2)));
        std::unique_ptr<PixelCodec> b(CreatePixelCodec(MemoryView(viaFloat.data(), row.format, half, w / 2, h / 2)));
        ASSERT_TRUE(source && a && b);
        // The integer loop writes into packed and the float path into viaFloat, from the same
        // source codec.
        ASSERT_EQ(S_OK, AveragePacked2x2(*source, *a));
        ASSERT_EQ(S_OK, AverageRows2x2(*source, *b));
        // Both destination codecs are destroyed before their bytes are compared.
        a.reset();
        b.reset();

        for (size_t i = 0; i < packed.size(); i += row.bytes) {
            uint32_t p = 0, q = 0;
            // Each pixel's bytes are copied into a zeroed 32-bit value, so formats of 1 or 2 bytes
            // leave the upper bits zero.
            std::memcpy(&p, &packed[i], row.bytes);
            std::memcpy(&q, &viaFloat[i], row.bytes);
            uint32_t loose = 0;
            for (uint32_t mask : row.halfwayFields) {
                // The lowest set bit gives the field's shift: 0x03E0 shifts by 5, 0xF800 by 11.
                const int lsb = __builtin_ctz(mask);
                const int diff = int((p & mask) >> lsb) - int((q & mask) >> lsb);
                // The integer result may only equal the float one or exceed it by one, since only
                // the float path can round an exact half down.
                EXPECT_TRUE(diff == 0 || diff == 1) << "pixel " << i / row.bytes;
                loose |= mask;
            }
            // Every bit outside the loose fields must agree exactly.
            EXPECT_EQ(p & ~loose, q & ~loose) << "pixel " << i / row.bytes;
        }
    }

    // The half-way case itself: blue 0, 0, 1, 17 averages to 4.5, stored as 5.
    std::vector<uint16_t> src = {0, 0, 1, 17}, dst(1);
    PixelCopier copier;
    // Blue is the low 5 bits of R5G6B5; (0 + 0 + 1 + 17 + 2) >> 2 = 5.
    ASSERT_EQ(S_OK, copier.Copy(MemoryView(dst.data(), D3DFMT_R5G6B5, 2, 1, 1),
                                MemoryView(src.data(), D3DFMT_R5G6B5, 4, 2, 2), FILTER_BOX));
    EXPECT_EQ(5, dst[0]);
}

// A box copy with dither must give exactly what the float averaging path gives into a dithering
// view.
TEST(BoxFilter, DitherTakesTheFloatPath) {
    Image32 src(4, 4);
    FillRandom(src.pixels, 3);
    std::vector<uint16_t> dithered(4), expected(4);
    const SurfaceView dst = MemoryView(dithered.data(), D3DFMT_R5G6B5, 4, 2, 2);
    std::vector<uint16_t> src565(16);
    PixelCopier copier;
    // Same size, no filter: this only converts the random 32-bit pixels to R5G6B5 for the dithered
    // halving below.
    ASSERT_EQ(S_OK, copier.Copy(MemoryView(src565.data(), D3DFMT_R5G6B5, 8, 4, 4), src.View(), FILTER_NONE));
    ASSERT_EQ(S_OK, copier.Copy(dst, MemoryView(src565.data(), D3DFMT_R5G6B5, 8, 4, 4), FILTER_BOX | FILTER_DITHER));

    SurfaceView ditherView = MemoryView(expected.data(), D3DFMT_R5G6B5, 4, 2, 2);
    // Dither set by hand on the view, so the expected bytes come from AverageRows2x2 with dither
    // on.
    ditherView.Dither = 1;
    std::unique_ptr<PixelCodec> source(CreatePixelCodec(MemoryView(src565.data(), D3DFMT_R5G6B5, 8, 4, 4)));
    std::unique_ptr<PixelCodec> dest(CreatePixelCodec(ditherView));
    ASSERT_EQ(S_OK, AverageRows2x2(*source, *dest));
    dest.reset();
    EXPECT_EQ(expected, dithered);
}

// Point sampling 3 to 2 keeps source pixels 0 and 1 and drops pixel 2.
TEST(PointFilter, ThreeToTwoTakesPixelsZeroAndOne) {
    Image32 src(3, 1), dst(2, 1);
    src.pixels = {0x11111111, 0x22222222, 0x33333333};
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_POINT, CopyCase::ResamplePoint));
    EXPECT_EQ((std::vector<uint32_t>{0x11111111, 0x22222222}), dst.pixels);

    // Widths past 16 bits must not overflow the 16.16 positions.
    Image32 wide(70000, 1), three(3, 1);
    for (UINT x = 0; x < wide.w; ++x) wide.at(x, 0) = x;
    ASSERT_EQ(S_OK, Resample(three, wide, FILTER_POINT, CopyCase::ResamplePoint));
    // 70000 / 3 is 23333.33, so destination pixels 1 and 2 take source x 23333 and 46666; each
    // source pixel holds its own x.
    EXPECT_EQ((std::vector<uint32_t>{0, 23333, 46666}), three.pixels);

    Image32 tall(1, 3), enlarged(2, 5);
    tall.pixels = {1, 2, 3};
    ASSERT_EQ(S_OK, Resample(enlarged, tall, FILTER_POINT, CopyCase::ResamplePoint));
    // Height 3 to 5: rows 0 to 4 take source rows 0, 0, 1, 1, 2, and each row is repeated across
    // both columns.
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3}), enlarged.pixels);
}

TEST(PointFilter, EmptyRegions) {
    Image32 src(3, 3), none(0, 0);
    std::vector<uint32_t> out(4, 7);
    PixelCopier copier;
    EXPECT_EQ(S_OK, copier.Copy(none.View(), src.View(), FILTER_POINT));  // nothing to write
    EXPECT_EQ(CopyCase::ResamplePoint, copier.ServedBy());
    // An empty source with a non-empty destination fails for point, linear and triangle alike.
    EXPECT_EQ(E_FAIL, copier.Copy(MemoryView(out.data(), D3DFMT_A8R8G8B8, 8, 2, 2), none.View(), FILTER_POINT));
    EXPECT_EQ(E_FAIL, copier.Copy(MemoryView(out.data(), D3DFMT_A8R8G8B8, 8, 2, 2), none.View(), FILTER_LINEAR));
    EXPECT_EQ(E_FAIL, copier.Copy(MemoryView(out.data(), D3DFMT_A8R8G8B8, 8, 2, 2), none.View(), FILTER_TRIANGLE));
    // The failing copies leave every destination pixel at its starting value 7.
    EXPECT_EQ(std::vector<uint32_t>(4, 7), out);
}

// Halving 4 to 2 puts the first destination pixel halfway between source -1 and 0; by default -1
// wraps to pixel 3, with mirroring it becomes pixel 0.
TEST(LinearFilter, HalvingWrapsUnlessMirrored) {
    Image32 src(4, 1);
    src.pixels = {Argb(255, 10, 0, 200), Argb(255, 40, 100, 0), Argb(255, 60, 50, 0), Argb(255, 30, 20, 100)};
    Image32 dst(2, 1);
    // A single source row is blended with itself: wy0 = wy1 = 0.5.
    auto expected = [&](int i0, int i1) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const float row = 0.5f * Decode8(Channel(src.pixels[i0], shift)) + 0.5f * Decode8(Channel(src.pixels[i1], shift));
            out |= Encode8(0.5f * row + 0.5f * row) << shift;
        }
        return out;
    };
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_LINEAR, CopyCase::ResampleLinear));
    EXPECT_EQ(expected(3, 0), dst.pixels[0]);
    EXPECT_EQ(expected(1, 2), dst.pixels[1]);
    // Pixels 3 and 0 average to red (30 + 10) / 2 = 20, green (20 + 0) / 2 = 10, blue (100 + 200)
    // / 2 = 150.
    EXPECT_EQ(Argb(255, 20, 10, 150), dst.pixels[0]);

    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_LINEAR | FILTER_MIRROR_U, CopyCase::ResampleLinear));
    // Mirrored, pixel 0 is blended with itself and comes back unchanged.
    EXPECT_EQ(src.pixels[0], dst.pixels[0]);
    EXPECT_EQ(expected(1, 2), dst.pixels[1]);
}

// Mirrored vertically, row 0 blends with itself and row 1 of the output blends source rows 1 and
// 2.
TEST(LinearFilter, VerticalBlendUsesBothRows) {
    Image32 src(1, 4), dst(1, 2);
    src.pixels = {Argb(0, 0, 0, 0), Argb(0, 0, 0, 100), Argb(0, 0, 0, 200), Argb(0, 0, 0, 40)};
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_LINEAR | FILTER_MIRROR_V, CopyCase::ResampleLinear));
    EXPECT_EQ(Blend(0.5f, src.pixels[0], 0.5f, src.pixels[0]), dst.pixels[0]);
    EXPECT_EQ(Blend(0.5f, src.pixels[1], 0.5f, src.pixels[2]), dst.pixels[1]);
}

// Two slices to one blend red 10 and 30 into 20 by default; mirrored in depth, slice 0 is blended
// with itself.
TEST(LinearFilter, SlicesBlendUnlessMirroredInDepth) {
    Image32 src(1, 1, 2), dst(1, 1, 1);
    src.pixels = {Argb(255, 10, 0, 0), Argb(255, 30, 0, 0)};
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_LINEAR, CopyCase::ResampleLinearVolume));
    EXPECT_EQ(Argb(255, 20, 0, 0), dst.pixels[0]);
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_LINEAR | FILTER_MIRROR_W, CopyCase::ResampleLinearVolume));
    EXPECT_EQ(src.pixels[0], dst.pixels[0]);
}

// Without a filter, the overlapping top-left corner is copied and every other destination pixel is
// set to 0; the 0xDEADBEEF fill shows any pixel left untouched.
TEST(NoneFilter, CopiesTheCornerAndClearsTheRest) {
    Image32 src(4, 4), dst(8, 8);
    FillRandom(src.pixels, 4);
    std::fill(dst.pixels.begin(), dst.pixels.end(), 0xDEADBEEF);
    ASSERT_EQ(S_OK, Resample(dst, src, FILTER_NONE, CopyCase::ResampleNone));
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x) EXPECT_EQ(x < 4 && y < 4 ? src.at(x, y) : 0u, dst.at(x, y)) << x << "," << y;

    // A smaller destination takes only the source's top-left pixels.
    Image32 small(2, 2);
    ASSERT_EQ(S_OK, Resample(small, src, FILTER_NONE, CopyCase::ResampleNone));
    EXPECT_EQ(src.at(1, 1), small.at(1, 1));
}

TEST(TriangleFilter, UniformImageStaysUniform) {
    // The weights reaching each destination pixel sum to 1, in every size relation.
    const UINT sizes[][4] = {{3, 2, 2, 3}, {64, 48, 17, 5}, {5, 13, 1, 7}, {7, 7, 9, 3}};
    for (const auto& s : sizes) {
        for (DWORD mirror : {0u, FILTER_MIRROR}) {
            Image32 src(s[0], s[2]), dst(s[1], s[3]);
            std::fill(src.pixels.begin(), src.pixels.end(), Argb(200, 100, 50, 10));
            PixelCopier copier;
            ASSERT_EQ(S_OK, copier.Copy(dst.View(), src.View(), FILTER_TRIANGLE | mirror));
            EXPECT_EQ(std::vector<uint32_t>(dst.pixels.size(), Argb(200, 100, 50, 10)), dst.pixels)
                << s[0] << "x" << s[2] << " -> " << s[1] << "x" << s[3] << " mirror " << mirror;
        }
    }
}

// The filter as written: each source row pushed into its destination rows,
// (wx x wy) x value added pixel by pixel in source order, rows written as
// their weight completes, never divided by it.
std::vector<uint32_t> TriangleReference(Image32& src, UINT dstW, UINT dstH, DWORD wrapU, DWORD wrapV) {
    // Taps are built separately for each axis; the wrap flag is passed per axis.
    const TriangleTapList across = BuildTriangleTaps(src.w, dstW, wrapU);
    const TriangleTapList down = BuildTriangleTaps(src.h, dstH, wrapV);
    // For each source index, the list of destination index and weight pairs it contributes to.
    const auto h = TapEntries(across, src.w), v = TapEntries(down, src.h);
    // One accumulator row per destination row, four floats per pixel.
    std::vector<std::vector<float>> acc(dstH, std::vector<float>(dstW * 4, 0.0f));
    std::vector<float> weight(dstH, 0.0f);
    std::vector<uint32_t> out(dstW * dstH, 0);
    // Encodes one accumulated row; out starts at zero, so the OR only works because each row is
    // written once.
    auto write = [&](int dy) {
        for (UINT dx = 0; dx < dstW; ++dx)
            for (int c = 0; c < 4; ++c) out[dy * dstW + dx] |= Encode8(acc[dy][dx * 4 + c]) << (c * 8);
    };
    std::vector<bool> written(dstH, false);
    for (UINT sy = 0; sy < src.h; ++sy) {
        for (UINT sx = 0; sx < src.w; ++sx)
            for (const auto& [dy, wy] : v[sy])
                for (const auto& [dx, wx] : h[sx])
                    for (int c = 0; c < 4; ++c)
                        acc[dy][dx * 4 + c] += (wx * wy) * Decode8(Channel(src.at(sx, sy), c * 8));
        // Rows accumulate the vertical weights of the source rows that reach them; a row is
        // encoded once its weight reaches 1 within 0.00001, and anything arriving after that is
        // not written.
        for (const auto& [dy, wy] : v[sy]) {
            weight[dy] += wy;
            if (!written[dy] && weight[dy] + 0.00001f >= 1.0f) {
                write(dy);
                written[dy] = true;
            }
        }
    }
    // Rows whose weight never reaches 1 are encoded at the end as they stand, without dividing by
    // the weight.
    for (UINT dy = 0; dy < dstH; ++dy)
        if (!written[dy]) write(dy);
    return out;
}

TEST(TriangleFilter, MatchesTheFilterAsWritten) {
    const UINT sizes[][4] = {{13, 9, 11, 7}, {9, 13, 7, 11}, {8, 8, 16, 4}, {5, 7, 2, 5}};
    for (const auto& s : sizes)
        for (DWORD mirror : {0u, FILTER_MIRROR_U | FILTER_MIRROR_V}) {
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[2] << " -> " << s[1] << "x" << s[3] << " " << mirror);
            Image32 src(s[0], s[2]), dst(s[1], s[3]);
            // The seed comes from the source size, so each size gets its own repeatable pixels.
            FillRandom(src.pixels, s[0] * 31 + s[2]);
            ASSERT_EQ(S_OK, Resample(dst, src, FILTER_TRIANGLE | mirror, CopyCase::ResampleTriangle));
            // The reference is given wrap 1 when not mirrored and 0 when mirrored.
            EXPECT_EQ(TriangleReference(src, s[1], s[3], mirror ? 0 : 1, mirror ? 0 : 1), dst.pixels);
        }
}

// A 3 x 2 x 3 volume to 2 x 3 x 2 must be served by the volume triangle case and keep a uniform
// colour uniform.
TEST(TriangleFilter, VolumeOfUniformSlices) {
    Image32 src(3, 2, 3), dst(2, 3, 2);
    std::fill(src.pixels.begin(), src.pixels.end(), Argb(255, 20, 40, 80));
    PixelCopier copier;
    ASSERT_EQ(S_OK, copier.Copy(dst.View(), src.View(), FILTER_TRIANGLE | FILTER_MIRROR));
    EXPECT_EQ(CopyCase::ResampleTriangleVolume, copier.ServedBy());
    EXPECT_EQ(std::vector<uint32_t>(dst.pixels.size(), Argb(255, 20, 40, 80)), dst.pixels);
}

}  // namespace
