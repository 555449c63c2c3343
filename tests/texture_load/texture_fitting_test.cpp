// Fitting texture requests to device profiles, the format score, and fitted creation.
#include <gtest/gtest.h>

#include <functional>

#include "gfxlib/texture/texture_fitting.h"
#include "tests/support/test_device.h"

using testing_support::ProfileWithFormats;
using testing_support::TestDevice;

namespace {

class FittingTest : public ::testing::Test {
protected:
    // Resets before and after each test so an installed profile or armed fault never carries over
    // to the next test.
    void SetUp() override { d3dtest::ResetAll(); }
    void TearDown() override { d3dtest::ResetAll(); }
};

// Lower scores are better. One missing green bit costs 65536. A surplus alpha channel plus 3 + 2 +
// 3 wider RGB bits costs 256 + 8 = 264. Three surplus channels cost 3 x 256 = 768. A missing alpha
// channel costs 0x1000000. DXT1 is rejected even as its own candidate.
TEST(ScoreFormatMatchTest, ScoresAndRejections) {
    struct Case {
        D3DFORMAT requested, candidate;
        DWORD score;
    };
    const Case cases[] = {
        {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, 65536},           // one green bit missing
        {D3DFMT_R5G6B5, D3DFMT_A8R8G8B8, 264},             // surplus alpha channel + 3 + 2 + 3 bits
        {D3DFMT_A8, D3DFMT_A8R8G8B8, 768},                 // three surplus channels
        {D3DFMT_A8, D3DFMT_A8R3G3B2, 768},
        {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, 0x1000000},     // alpha channel missing
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
        {D3DFMT_L8, D3DFMT_A8L8, 256},                     // same kind
        {D3DFMT_L8, D3DFMT_X8R8G8B8, 0},                   // RGB may stand in for luminance
        {D3DFMT_P8, D3DFMT_A8R8G8B8, 0},                   // and for a palette
        {D3DFMT_V8U8, D3DFMT_Q8W8V8U8, 256 + 256},         // signed for signed: surplus Q and W
        {D3DFMT_V8U8, D3DFMT_X8R8G8B8, FORMAT_MATCH_REJECTED},
        {D3DFMT_X8R8G8B8, D3DFMT_L8, FORMAT_MATCH_REJECTED},
        {D3DFMT_X8R8G8B8, D3DFMT_P8, FORMAT_MATCH_REJECTED},
        {D3DFMT_X8R8G8B8, D3DFMT_V8U8, FORMAT_MATCH_REJECTED},
        {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, FORMAT_MATCH_REJECTED},  // never substituted
        {D3DFMT_DXT1, D3DFMT_DXT1, FORMAT_MATCH_REJECTED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScoreFormatMatch(FindPixelFormatInfo(c.requested), FindPixelFormatInfo(c.candidate)), c.score)
            << c.requested << " -> " << c.candidate;
}

// `adjust` edits a profile that starts from a fixed baseline. The fitted fields hold the expected
// values after the call; on failure these are the unchanged inputs.
struct FitCase {
    const char* name;
    std::function<void(d3dtest::DeviceProfile&)> adjust;
    UINT width, height, levels;
    D3DFORMAT format;
    HRESULT result;
    UINT fittedWidth, fittedHeight, fittedLevels;
    D3DFORMAT fittedFormat;
};

// Replaces all texture capability bits rather than adding to them.
void SetTextureCaps(d3dtest::DeviceProfile& p, DWORD caps) { p.caps.TextureCaps = caps; }

TEST_F(FittingTest, FitsSizeLevelsAndFormat) {
    const DWORD MIP = D3DPTEXTURECAPS_MIPMAP;
    // Worked cases: with POW2, 100 x 60 rises to 128 x 64, whose chain down to 1 has 8 levels.
    // Sizes of 4096 are clamped to 512 x 128, giving 10 levels. With aspect ratio 2, 16 x 256
    // becomes 16 x 32. DXT rounds 10 x 6 up to 12 x 8. A request for 12 levels on 64 x 64 is cut
    // to 7.
    const FitCase cases[] = {
        {"square only", [&](auto& p) { SetTextureCaps(p, MIP | D3DPTEXTURECAPS_SQUAREONLY); }, 64, 32, 1,
         D3DFMT_A8R8G8B8, S_OK, 32, 32, 1, D3DFMT_A8R8G8B8},
        {"aspect 0 keeps", [&](auto& p) { SetTextureCaps(p, MIP); }, 64, 32, 1,
         D3DFMT_A8R8G8B8, S_OK, 64, 32, 1, D3DFMT_A8R8G8B8},
        {"aspect 2", [&](auto& p) { SetTextureCaps(p, MIP); p.caps.MaxTextureAspectRatio = 2; }, 16, 256, 1,
         D3DFMT_A8R8G8B8, S_OK, 16, 32, 1, D3DFMT_A8R8G8B8},
        {"pow2 raises, full chain", [&](auto& p) { SetTextureCaps(p, MIP | D3DPTEXTURECAPS_POW2); }, 100, 60,
         USE_DEFAULT, D3DFMT_A8R8G8B8, S_OK, 128, 64, 8, D3DFMT_A8R8G8B8},
        {"non-pow2 gets one level", [&](auto& p) { SetTextureCaps(p, MIP); },
         100, 60, 5, D3DFMT_A8R8G8B8, S_OK, 100, 60, 1, D3DFMT_A8R8G8B8},
        {"both sizes default", [&](auto& p) { SetTextureCaps(p, MIP); }, USE_DEFAULT, USE_DEFAULT, 0,
         D3DFMT_A8R8G8B8, S_OK, 256, 256, 9, D3DFMT_A8R8G8B8},
        {"one size default, zero is one", [&](auto& p) { SetTextureCaps(p, MIP); }, 0, USE_DEFAULT, 0,
         D3DFMT_A8R8G8B8, S_OK, 1, 1, 1, D3DFMT_A8R8G8B8},
        {"maximum sizes", [&](auto& p) { SetTextureCaps(p, MIP); p.caps.MaxTextureWidth = 512;
                                         p.caps.MaxTextureHeight = 128; },
         4096, 4096, 0, D3DFMT_A8R8G8B8, S_OK, 512, 128, 10, D3DFMT_A8R8G8B8},
        {"smaller level request stays", [&](auto& p) { SetTextureCaps(p, MIP); }, 64, 64, 3, D3DFMT_A8R8G8B8,
         S_OK, 64, 64, 3, D3DFMT_A8R8G8B8},
        {"larger level request is cut", [&](auto& p) { SetTextureCaps(p, MIP); }, 64, 64, 12, D3DFMT_A8R8G8B8,
         S_OK, 64, 64, 7, D3DFMT_A8R8G8B8},
        {"no mipmap cap", [&](auto& p) { SetTextureCaps(p, 0); }, 64, 64, 0, D3DFMT_A8R8G8B8, S_OK, 64, 64, 1,
         D3DFMT_A8R8G8B8},
        {"DXT multiples of 4", [&](auto& p) { SetTextureCaps(p, MIP); p.textureFormats = {D3DFMT_DXT1}; },
         10, 6, 0, D3DFMT_DXT1, S_OK, 12, 8, 1, D3DFMT_DXT1},
        {"R5G6B5 -> A8R8G8B8", [&](auto& p) { p.textureFormats = {D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8}; }, 8, 8, 1,
         D3DFMT_R5G6B5, S_OK, 8, 8, 1, D3DFMT_A8R8G8B8},
        {"A8 tie -> fewer bits", [&](auto& p) { p.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_A8R3G3B2}; }, 8, 8, 1,
         D3DFMT_A8, S_OK, 8, 8, 1, D3DFMT_A8R3G3B2},
        {"an exact match ends the search", [&](auto& p) {
             p.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}; },
         8, 8, 1, D3DFMT_R5G6B5, S_OK, 8, 8, 1, D3DFMT_R5G6B5},
        {"R8G8B8 only when asked", [&](auto& p) { p.textureFormats = {D3DFMT_R8G8B8, D3DFMT_X8R8G8B8}; }, 8, 8, 1,
         D3DFMT_A8R8G8B8, S_OK, 8, 8, 1, D3DFMT_X8R8G8B8},
        {"unknown asks for A8R8G8B8", [&](auto& p) { p.textureFormats = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}; }, 8,
         8, 1, D3DFMT_UNKNOWN, S_OK, 8, 8, 1, D3DFMT_A8R8G8B8},
        {"V8U8 without signed formats", [&](auto& p) { p.textureFormats = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}; },
         8, 8, 1, D3DFMT_V8U8, D3DERR_NOTAVAILABLE, 8, 8, 1, D3DFMT_V8U8},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
        // Sets a baseline so that only `adjust` limits the fit: sizes up to 4096, and an aspect
        // ratio of 0, which the "aspect 0 keeps" case shows imposes no limit.
        profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = 4096;
        profile.caps.MaxTextureAspectRatio = 0;
        c.adjust(profile);
        d3dtest::InstallProfile(profile);
        // The device is constructed only after the profile is installed, so it is created under
        // that profile.
        TestDevice device;
        ASSERT_NE(device.get(), nullptr);
        UINT width = c.width, height = c.height, levels = c.levels;
        D3DFORMAT format = c.format;
        // The fitted values are written back through the pointers. In the V8U8 case the call fails
        // and every output keeps its input value.
        EXPECT_EQ(FitTextureRequest(device.get(), &width, &height, &levels, 0, &format, D3DPOOL_MANAGED), c.result);
        EXPECT_EQ(width, c.fittedWidth);
        EXPECT_EQ(height, c.fittedHeight);
        EXPECT_EQ(levels, c.fittedLevels);
        EXPECT_EQ(format, c.fittedFormat);
    }
}

// Null pointers are read as defaults and never written to. With default sizes of 256 x 256, a
// levels value of 0 becomes the full chain of 9, and D3DFMT_UNKNOWN is replaced by a real format.
TEST_F(FittingTest, NullPointersReadAsDefaultsAndAreNotWritten) {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    profile.caps.TextureCaps |= D3DPTEXTURECAPS_MIPMAP;
    d3dtest::InstallProfile(profile);
    TestDevice device;
    ASSERT_EQ(FitTextureRequest(device.get(), nullptr, nullptr, nullptr, 0, nullptr, D3DPOOL_MANAGED), S_OK);
    UINT levels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    ASSERT_EQ(FitTextureRequest(device.get(), nullptr, nullptr, &levels, USE_DEFAULT, &format, D3DPOOL_SYSTEMMEM),
              S_OK);
    EXPECT_EQ(levels, 9u);  // 256 x 256
    EXPECT_NE(format, D3DFMT_UNKNOWN);
}

// A null device, dynamic usage in the managed pool, and a pool value outside the accepted ones are
// each refused. The width that was passed in must stay 7.
TEST_F(FittingTest, RefusesBadArguments) {
    TestDevice device;
    UINT width = 7;
    EXPECT_EQ(FitTextureRequest(nullptr, &width, nullptr, nullptr, 0, nullptr, D3DPOOL_MANAGED), D3DERR_INVALIDCALL);
    EXPECT_EQ(FitTextureRequest(device.get(), &width, nullptr, nullptr, D3DUSAGE_DYNAMIC, nullptr, D3DPOOL_MANAGED),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(FitTextureRequest(device.get(), &width, nullptr, nullptr, 0, nullptr, static_cast<D3DPOOL>(3)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(width, 7u);
}

// With POW2, 60 x 16 becomes 64 x 16. R5G6B5 maps to A8R8G8B8 because X1R5G5B5 would lose a green
// bit. After the texture is released, the live object count is back to its earlier value.
TEST_F(FittingTest, CreateFittedTextureCreatesTheFittedTexture) {
    d3dtest::DeviceProfile profile = ProfileWithFormats({D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8});
    profile.caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
    profile.caps.MaxTextureAspectRatio = 0;
    d3dtest::InstallProfile(profile);
    TestDevice device;
    const long before = d3dtest::LiveObjects();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(CreateFittedTexture(device.get(), 60, 16, 1, USE_DEFAULT, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              S_OK);
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 1u);
    texture->Release();
    EXPECT_EQ(d3dtest::LiveObjects(), before);
}

// Argument errors and an injected CreateTexture failure are each returned as is. The out pointer
// keeps its sentinel, and the failed creation leaves no live object behind.
TEST_F(FittingTest, CreateFittedTextureFailures) {
    TestDevice device;
    IDirect3DTexture8* const untouched = reinterpret_cast<IDirect3DTexture8*>(0x1234);
    IDirect3DTexture8* texture = untouched;
    EXPECT_EQ(CreateFittedTexture(nullptr, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateFittedTexture(device.get(), 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateFittedTexture(device.get(), 8, 8, 1, 0x100, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
    const long before = d3dtest::LiveObjects();
    d3dtest::FailCall(d3dtest::Fault::CreateTexture, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(CreateFittedTexture(device.get(), 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, untouched);
    EXPECT_EQ(d3dtest::LiveObjects(), before);
}

}  // namespace
