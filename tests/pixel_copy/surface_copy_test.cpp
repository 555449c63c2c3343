// CopyMemoryToSurface and CopySurfaceToSurface: argument checks, locking and
// where the pixels land.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "copy_fixtures.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/surface_copy.h"
#include "memory_surface.h"

using namespace testing_memory;

namespace {

// A tightly stored 4x4 A8R8G8B8 source whose pixel (x, y) is 0xFF0000yx.
struct Source4x4 {
    // Pixel (x, y) keeps y in the high nibble and x in the low nibble of its low byte; for
    // example, (2, 1) is 0xFF000012.
    Source4x4() {
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x) pixels[y * 4 + x] = 0xFF000000 | (y << 4) | x;
    }
    // The sixteen pixels are stored row by row, four per row, so the pitch is 16 bytes.
    uint32_t pixels[16];
};

// The copy uses the shared source with pitch 16, no palettes and colour key 0; the caller picks
// the source rectangle, the destination rectangle and the filter.
HRESULT CopyInto(MemorySurface& dest, const RECT* destRect, const RECT& srcRect, DWORD filter = FILTER_NONE) {
    static const Source4x4 source;
    return CopyMemoryToSurface(&dest, nullptr, destRect, source.pixels, D3DFMT_A8R8G8B8, 16, nullptr, &srcRect,
                               filter, 0);
}

// On a 4x4 surface, rectangles of zero width or height inside the surface are accepted. Rectangles
// that pass an edge, have a negative corner or are inverted are refused.
TEST(SurfaceCopyArguments, DestinationRectangles) {
    const struct {
        RECT rect;
        HRESULT expected;
    } rows[] = {
        {{0, 0, 4, 4}, S_OK},           {{2, 1, 2, 3}, S_OK},           {{1, 3, 3, 3}, S_OK},
        {{0, 0, 5, 4}, D3DERR_INVALIDCALL}, {{-1, 0, 2, 2}, D3DERR_INVALIDCALL}, {{3, 0, 2, 2}, D3DERR_INVALIDCALL},
        {{0, -1, 2, 2}, D3DERR_INVALIDCALL}, {{0, 0, 2, 5}, D3DERR_INVALIDCALL}, {{0, 3, 2, 2}, D3DERR_INVALIDCALL},
    };
    for (const auto& row : rows) {
        const RECT& r = row.rect;
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        MemorySurface dest(D3DFMT_A8R8G8B8, 4, 4);
        // The source has the same size as the destination rectangle, clamped at 0, so an inverted
        // destination still gets a valid source; for example, {3, 0, 2, 2} gives {0, 0, 0, 2}.
        const RECT src = {0, 0, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0)};
        EXPECT_EQ(row.expected, CopyInto(dest, &r, src));
        // Refused rectangles never lock the surface, and an accepted copy locks it exactly once
        // and unlocks it.
        EXPECT_EQ(row.expected == S_OK ? 1 : 0, dest.lockCalls);
        EXPECT_FALSE(dest.isLocked);
    }
}

TEST(SurfaceCopyArguments, NullArgumentsAndBadSourceRectangles) {
    MemorySurface dest(D3DFMT_A8R8G8B8, 4, 4), src(D3DFMT_A8R8G8B8, 4, 4);
    const uint32_t pixels[4] = {};
    const RECT rect = {0, 0, 2, 2};
    // These four calls pass, in turn, a null destination surface, null source memory, a null
    // source rectangle for memory, and then null surfaces for the surface-to-surface copy.
    EXPECT_EQ(D3DERR_INVALIDCALL, CopyMemoryToSurface(nullptr, nullptr, nullptr, pixels, D3DFMT_A8R8G8B8, 8, nullptr,
                                                      &rect, FILTER_NONE, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, CopyMemoryToSurface(&dest, nullptr, nullptr, nullptr, D3DFMT_A8R8G8B8, 8, nullptr,
                                                      &rect, FILTER_NONE, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, CopyMemoryToSurface(&dest, nullptr, nullptr, pixels, D3DFMT_A8R8G8B8, 8, nullptr,
                                                      nullptr, FILTER_NONE, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, CopySurfaceToSurface(nullptr, nullptr, nullptr, &src, nullptr, nullptr, FILTER_NONE, 0));
    EXPECT_EQ(D3DERR_INVALIDCALL, CopySurfaceToSurface(&dest, nullptr, nullptr, nullptr, nullptr, nullptr, FILTER_NONE, 0));
    const RECT outside = {0, 0, 5, 4};
    // The source rectangle is one pixel wider than the 4x4 source surface.
    EXPECT_EQ(D3DERR_INVALIDCALL, CopySurfaceToSurface(&dest, nullptr, nullptr, &src, nullptr, &outside, FILTER_NONE, 0));
    // Each surface-to-surface refusal happened before the source was locked.
    EXPECT_EQ(0, src.lockCalls);

    // Source rectangles become unsigned regions: negative or inverted ones are refused.
    for (const RECT& bad : {RECT{-1, 0, 2, 2}, RECT{2, 0, 1, 2}, RECT{0, -2, 2, 2}, RECT{0, 3, 2, 2}})
        EXPECT_EQ(D3DERR_INVALIDCALL, CopyInto(dest, nullptr, bad));
    // Bad source rectangles are refused before the destination is locked.
    EXPECT_EQ(0, dest.lockCalls);
}

TEST(SurfaceCopyArguments, FailuresAfterTheLockUnlockAgain) {
    MemorySurface dest(D3DFMT_A8R8G8B8, 4, 4);
    const RECT all = {0, 0, 4, 4};
    // The invalid filter bit is caught only after the lock; the counts below show that this copy
    // also unlocked.
    EXPECT_EQ(D3DERR_INVALIDCALL, CopyInto(dest, nullptr, all, FILTER_LINEAR | 0x00100000));
    EXPECT_EQ(S_OK, CopyInto(dest, nullptr, {0, 0, 2, 2}, FILTER_LINEAR | FILTER_MIRROR | FILTER_DITHER));
    // There were two copies, each with one lock and one matching unlock.
    EXPECT_EQ(2, dest.lockCalls);
    EXPECT_EQ(2, dest.unlockCalls);

    MemorySurface signedDest(D3DFMT_V8U8, 4, 4);
    // Copying A8R8G8B8 into a signed format with no filter fails after the lock, and the surface
    // is still unlocked.
    EXPECT_EQ(E_FAIL, CopyInto(signedDest, nullptr, all));
    EXPECT_EQ(1, signedDest.unlockCalls);

    // Whatever value the lock returns is passed back unchanged.
    dest.lockResult = D3DERR_INVALIDCALL - 1;  // any failure is passed on unchanged
    EXPECT_EQ(D3DERR_INVALIDCALL - 1, CopyInto(dest, nullptr, all));
    MemorySurface src(D3DFMT_A8R8G8B8, 4, 4);
    src.lockResult = E_OUTOFMEMORY;
    // The result is E_OUTOFMEMORY rather than E_FAIL, so the source lock fails before the signed
    // destination would fail the copy.
    EXPECT_EQ(E_OUTOFMEMORY, CopySurfaceToSurface(&signedDest, nullptr, nullptr, &src, nullptr, nullptr, FILTER_NONE, 0));
}

TEST(SurfaceCopyLocking, PlainFormatsLockTheRectangle) {
    MemorySurface dest(D3DFMT_A8R8G8B8, 4, 4);
    // Zeroing the destination makes any pixel the copy did not touch read as 0.
    std::fill(dest.bytes.begin(), dest.bytes.end(), 0);
    const RECT destRect = {1, 2, 3, 4};
    // Source {1, 1, 3, 3} goes to destination {1, 2, 3, 4}, so source (1, 1) = 0xFF000011 lands at
    // (1, 2) and source (2, 2) = 0xFF000022 lands at (2, 3).
    ASSERT_EQ(S_OK, CopyInto(dest, &destRect, {1, 1, 3, 3}));
    EXPECT_TRUE(dest.lastRectGiven);
    // The destination lock is made with no flags.
    EXPECT_EQ(0u, dest.lastFlags);
    EXPECT_EQ(1, dest.lastRect.left);
    EXPECT_EQ(2, dest.lastRect.top);
    EXPECT_EQ(0xFF000011u, dest.Get<uint32_t>(1, 2));
    EXPECT_EQ(0xFF000022u, dest.Get<uint32_t>(2, 3));
    // Pixels just left of the rectangle and just above it stay 0.
    EXPECT_EQ(0u, dest.Get<uint32_t>(0, 2));
    EXPECT_EQ(0u, dest.Get<uint32_t>(1, 1));

    // The source surface too is locked at its rectangle, read-only, and read from its origin.
    MemorySurface src(D3DFMT_A8R8G8B8, 4, 4), small(D3DFMT_A8R8G8B8, 2, 2);
    // Source (2, 3) is pixel (1, 1) within the source rectangle, so it must land at (1, 1) of the
    // 2x2 destination.
    src.Set<uint32_t>(2, 3, 0x12345678);
    const RECT srcRect = {1, 2, 3, 4};
    ASSERT_EQ(S_OK, CopySurfaceToSurface(&small, nullptr, nullptr, &src, nullptr, &srcRect, FILTER_NONE, 0));
    EXPECT_TRUE(src.lastRectGiven);
    EXPECT_EQ(D3DLOCK_READONLY, src.lastFlags);
    EXPECT_EQ(0x12345678u, small.Get<uint32_t>(1, 1));
    EXPECT_FALSE(src.isLocked);
}

TEST(SurfaceCopyLocking, BlockAndYuvSurfacesLockWholeInSurfaceCoordinates) {
    // A DXT1 block whose sixteen pixels are opaque red.
    const uint16_t redBlock[4] = {0xF800, 0xF800, 0, 0};
    MemorySurface dxt(D3DFMT_DXT1, 8, 8);
    // DXT1 stores 4x4 pixel blocks, so At(4, 4) is the start of the lower-right block, which is 8
    // bytes long.
    std::memcpy(dxt.At(4, 4), redBlock, 8);

    MemorySurface out(D3DFMT_A8R8G8B8, 4, 4);
    const RECT lowerRight = {4, 4, 8, 8};
    // A block surface is locked whole and read-only; the source rectangle is then applied in
    // surface coordinates.
    ASSERT_EQ(S_OK, CopySurfaceToSurface(&out, nullptr, nullptr, &dxt, nullptr, &lowerRight, FILTER_NONE, 0));
    EXPECT_FALSE(dxt.lastRectGiven);
    EXPECT_EQ(D3DLOCK_READONLY, dxt.lastFlags);
    // Both corners of the 4x4 output decode to opaque red.
    EXPECT_EQ(0xFFFF0000u, out.Get<uint32_t>(0, 0));
    EXPECT_EQ(0xFFFF0000u, out.Get<uint32_t>(3, 3));

    // Written back into another block of a DXT1 destination: the block row is
    // moved as bytes and lands at its place.
    MemorySurface dxtDest(D3DFMT_DXT1, 8, 8);
    const RECT upperRight = {4, 0, 8, 4};
    // A DXT1-to-DXT1 copy moves the lower-right block into the upper-right block without decoding
    // it.
    ASSERT_EQ(S_OK, CopySurfaceToSurface(&dxtDest, nullptr, &upperRight, &dxt, nullptr, &lowerRight, FILTER_NONE, 0));
    EXPECT_FALSE(dxtDest.lastRectGiven);
    EXPECT_EQ(0, std::memcmp(dxtDest.At(4, 0), redBlock, 8));
    // The upper-left block keeps its value from before the copy, so only the target block was
    // written.
    EXPECT_EQ(0xCD, *dxtDest.At(0, 0));

    // A YUY2 destination is filled once its codec is gone.
    MemorySurface yuv(D3DFMT_YUY2, 4, 2);
    const RECT all = {0, 0, 4, 2};
    // The YUY2 surface is also locked whole. Each 4-pixel row is 8 bytes, so the two checks look
    // at the first byte and the last byte of the second row.
    ASSERT_EQ(S_OK, CopyInto(yuv, nullptr, all));
    EXPECT_FALSE(yuv.lastRectGiven);
    EXPECT_NE(0xCD, yuv.bytes[0]);
    EXPECT_NE(0xCD, yuv.bytes[yuv.pitch + 7]);
}

TEST(SurfaceCopyFilters, DefaultFilterDependsOnTheSourceKind) {
    // The source is 64x64 with a pitch of 256 bytes (64 × 4), and it is copied into a 32x32
    // destination.
    Image32 src(64, 64);
    for (size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = uint32_t(i * 2654435761u);
    MemorySurface dest(D3DFMT_A8R8G8B8, 32, 32, 0);
    const RECT all = {0, 0, 64, 64};
    ASSERT_EQ(S_OK, CopyMemoryToSurface(&dest, nullptr, nullptr, src.pixels.data(), D3DFMT_A8R8G8B8, 256, nullptr,
                                        &all, USE_DEFAULT, 0));
    Image32 triangle(32, 32);
    PixelCopier copier;
    // For a plain source with USE_DEFAULT, the result must equal a triangle filter with dither.
    ASSERT_EQ(S_OK, copier.Copy(triangle.View(), src.View(), FILTER_TRIANGLE | FILTER_DITHER));
    EXPECT_EQ(0, std::memcmp(dest.bytes.data(), triangle.pixels.data(), dest.bytes.size()));

    // Signed sources default to the point filter, which may cross signed formats.
    std::vector<uint16_t> v8u8(16, 0x4020);
    MemorySurface q8(D3DFMT_Q8W8V8U8, 2, 2);
    const RECT four = {0, 0, 4, 4};
    ASSERT_EQ(S_OK, CopyMemoryToSurface(&q8, nullptr, nullptr, v8u8.data(), D3DFMT_V8U8, 8, nullptr, &four,
                                        USE_DEFAULT, 0));
    // The low 16 bits of the destination pixel keep the source's 0x4020.
    EXPECT_EQ(0x4020u, q8.Get<uint32_t>(1, 1) & 0xFFFF);
}

}  // namespace
