// BuildMipChain: which level each level is made from, and its failures.
#include <gtest/gtest.h>

#include <random>

#include "copy_fixtures.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/mip_chain.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "memory_surface.h"

using namespace testing_memory;

namespace {

// The view points at the surface's own byte vector, so a copy made through it writes straight into
// that surface.
SurfaceView ViewOf(MemorySurface& s) { return MemoryView(s.bytes.data(), s.format, s.pitch, s.width, s.height); }

// A fixed seed makes every run fill the same bytes, and each byte keeps only the low eight bits of
// one draw.
void FillRandom(MemorySurface& s, uint32_t seed) {
    std::mt19937 random(seed);
    for (BYTE& b : s.bytes) b = BYTE(random());
}

// What level `level` holds when made from level `from` with `filter`.
std::vector<BYTE> Expected(MemoryTexture& texture, UINT level, UINT from, DWORD filter) {
    // The scratch surface starts from the level's present bytes, so anything the copy leaves
    // unwritten still matches, and the texture itself is left unchanged.
    MemorySurface scratch(texture.Level(level).format, texture.Level(level).width, texture.Level(level).height);
    scratch.bytes = texture.Level(level).bytes;
    PixelCopier copier;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(S_OK, copier.Copy(ViewOf(scratch), ViewOf(texture.Level(from)), filter));
    return scratch.bytes;
}

TEST(MipChain, LevelsComeFromTheLevelAboveOrFromTheSource) {
    // `chained` true means level n is made from level n - 1; false means every level is made from
    // level 0.
    const struct {
        DWORD filter;        // as passed
        DWORD resolved;      // as the copies see it
        bool chained;
    } rows[] = {
        {USE_DEFAULT, FILTER_BOX, true},
        {FILTER_BOX | FILTER_DITHER, FILTER_BOX | FILTER_DITHER, true},
        {FILTER_POINT, FILTER_POINT, true},
        {FILTER_TRIANGLE, FILTER_TRIANGLE, false},
        {FILTER_LINEAR | FILTER_MIRROR, FILTER_LINEAR | FILTER_MIRROR, false},
        {FILTER_NONE, FILTER_NONE, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.filter);
        // An 8x8 texture with four levels, so the levels are 8x8, 4x4, 2x2 and 1x1.
        MemoryTexture texture(D3DFMT_A8R8G8B8, 8, 8, 4);
        FillRandom(texture.Level(0), 5);
        // The null and 0 arguments are the palette and the source level, so level 0 feeds the
        // chain.
        ASSERT_EQ(S_OK, BuildMipChain(&texture, nullptr, 0, row.filter));
        for (UINT level = 1; level < 4; ++level) {
            // Compare against a copy made the same way from the now final level above.
            const UINT from = row.chained ? level - 1 : 0;
            EXPECT_EQ(Expected(texture, level, from, row.resolved), texture.Level(level).bytes) << "level " << level;
        }
        // A count of 1 on every level shows each surface fetched during the build was released
        // again.
        for (UINT level = 0; level < 4; ++level) EXPECT_EQ(1, texture.Level(level).refs);
    }
}

TEST(MipChain, DefaultFilterAveragesTwoByTwo) {
    MemoryTexture texture(D3DFMT_A8R8G8B8, 8, 8, 4);
    FillRandom(texture.Level(0), 6);
    // Both the source level and the filter are left at USE_DEFAULT.
    ASSERT_EQ(S_OK, BuildMipChain(&texture, nullptr, USE_DEFAULT, USE_DEFAULT));
    for (UINT level = 1; level < 4; ++level) {
        MemorySurface& above = texture.Level(level - 1);
        MemorySurface& here = texture.Level(level);
        for (UINT y = 0; y < here.height; ++y)
            for (UINT x = 0; x < here.width; ++x) {
                uint32_t expected = 0;
                // The four 8-bit channels are averaged one at a time, at shifts 0, 8, 16 and 24.
                for (int shift = 0; shift < 32; shift += 8) {
                    // Starting the sum at 2 rounds the quarter to nearest. For example, channel
                    // values 1, 2, 2 and 2 sum to 7, plus 2 gives 9, and 9 >> 2 is 2, the rounded
                    // value of 1.75.
                    uint32_t sum = 2;
                    for (UINT dy = 0; dy < 2; ++dy)
                        for (UINT dx = 0; dx < 2; ++dx) sum += Channel(above.Get<uint32_t>(2 * x + dx, 2 * y + dy), shift);
                    expected |= (sum >> 2) << shift;
                }
                EXPECT_EQ(expected, here.Get<uint32_t>(x, y)) << level << ": " << x << "," << y;
            }
    }
}

TEST(MipChain, SignedTexturesChainWithThePointFilter) {
    // Each V8U8 pixel stores its row-major index in the high byte and x + 1 in the low byte, so a
    // result shows which source pixel it came from.
    MemoryTexture texture(D3DFMT_V8U8, 8, 8, 4);
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x) texture.Level(0).Set<uint16_t>(x, y, uint16_t((y * 8 + x) << 8 | (x + 1)));
    ASSERT_EQ(S_OK, BuildMipChain(&texture, nullptr, 0, USE_DEFAULT));
    // With point sampling, level 1 (1,1) is source (2,2), giving 18 << 8 | 3. Level 2 (1,1) is
    // level 1 (2,2), which was source (4,4). Level 3 (0,0) traces back to source (0,0), giving 0
    // << 8 | 1.
    EXPECT_EQ(uint16_t((2 * 8 + 2) << 8 | 3), texture.Level(1).Get<uint16_t>(1, 1));
    EXPECT_EQ(uint16_t((4 * 8 + 4) << 8 | 5), texture.Level(2).Get<uint16_t>(1, 1));
    EXPECT_EQ(uint16_t(1), texture.Level(3).Get<uint16_t>(0, 0));

    // Signed formats have no box filter: the first copy fails and stops the chain.
    MemoryTexture boxed(D3DFMT_V8U8, 8, 8, 3);
    // This snapshot lets the test show that the failed copy wrote nothing into level 1.
    const std::vector<BYTE> untouched = boxed.Level(1).bytes;
    EXPECT_EQ(E_FAIL, BuildMipChain(&boxed, nullptr, 0, FILTER_BOX));
    EXPECT_EQ(untouched, boxed.Level(1).bytes);
    // Even on failure, each surface that was fetched is released.
    EXPECT_EQ(1, boxed.Level(0).refs);
    EXPECT_EQ(1, boxed.Level(1).refs);
}

TEST(MipChain, LevelArgumentsAndFailures) {
    // A null texture is refused before anything else happens.
    EXPECT_EQ(D3DERR_INVALIDCALL, BuildMipChain(nullptr, nullptr, 0, FILTER_BOX));

    MemoryTexture single(D3DFMT_A8R8G8B8, 4, 4, 1);
    // With a single level there is nothing to build, so the filter word is never examined.
    EXPECT_EQ(S_OK, BuildMipChain(&single, nullptr, 0, 0x12345678));  // nothing to make, whatever the filter
    MemoryTexture texture(D3DFMT_A8R8G8B8, 8, 8, 4);
    // Starting at the last level (3 of 0 to 3) builds nothing and succeeds; starting at level 4 is
    // past the end and is refused.
    EXPECT_EQ(S_OK, BuildMipChain(&texture, nullptr, 3, FILTER_BOX));
    EXPECT_EQ(D3DERR_INVALIDCALL, BuildMipChain(&texture, nullptr, 4, FILTER_BOX));
    // None of the calls above wrote to level 3.
    EXPECT_EQ(0, texture.Level(3).lockCalls);

    // An invalid filter word is reported by the first copy.
    EXPECT_EQ(D3DERR_INVALIDCALL, BuildMipChain(&texture, nullptr, 0, FILTER_BOX | 0x00100000));

    // A failing GetSurfaceLevel stops the chain with its result; levels made stay made.
    FillRandom(texture.Level(0), 7);
    texture.surfaceCallsBeforeFailure = 3;  // source, level 1, level 2, then failure
    EXPECT_EQ(D3DERR_INVALIDCALL, BuildMipChain(&texture, nullptr, 0, FILTER_BOX));
    // Level 2 was made from level 1 before the fourth surface fetch failed.
    EXPECT_EQ(Expected(texture, 2, 1, FILTER_BOX), texture.Level(2).bytes);
    // The failing fetch was the one for level 3, so level 3 was never locked.
    EXPECT_EQ(0, texture.Level(3).lockCalls);
    // Surfaces fetched before the failure were still released.
    for (UINT level = 0; level < 4; ++level) EXPECT_EQ(1, texture.Level(level).refs);
}

}  // namespace
