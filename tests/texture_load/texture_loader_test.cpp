// Loading textures from image files and memory: defaults, levels, palettes and
// colour keys, pools, and the release of everything on failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gfxlib/texture/texture_loader.h"
#include "tests/support/test_device.h"
#include "tests/texture_load/image_fixtures.h"

using fixtures::Bytes;
using testing_support::ReadLevel32;
using testing_support::TestDevice;

namespace {

IDirect3DTexture8* const UNTOUCHED = reinterpret_cast<IDirect3DTexture8*>(0x5151);

// Builds the device profile every loader test starts from: mipmaps allowed, sizes up to 4096 and
// only the listed texture formats. The default list has no palette or luminance formats, so
// palette images must fall back to a 32-bit format.
d3dtest::DeviceProfile LoaderProfile(std::vector<D3DFORMAT> formats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,
                                                                       D3DFMT_R5G6B5}) {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    profile.caps.TextureCaps = D3DPTEXTURECAPS_MIPMAP;
    profile.caps.MaxTextureAspectRatio = 0;
    profile.caps.MaxTextureWidth = profile.caps.MaxTextureHeight = 4096;
    profile.textureFormats = std::move(formats);
    return profile;
}

class LoaderTest : public ::testing::Test {
protected:
    // The profile is installed before the device is constructed. RequestedFormatRules relies on
    // the same order, installing a wider profile and only then creating a second device.
    void SetUp() override {
        d3dtest::ResetAll();
        d3dtest::InstallProfile(LoaderProfile());
        device = new TestDevice();
        // ASSERT in SetUp stops the test body from running with no device behind device->get().
        ASSERT_NE(device->get(), nullptr);
    }
    // The device is deleted before the reset, so it is torn down while the test state it was
    // created from still exists.
    void TearDown() override {
        delete device;
        d3dtest::ResetAll();
    }

    // Passes the whole buffer and leaves width, height and both filter arguments at USE_DEFAULT.
    // Each test overrides only the levels, key, palette, format, pool or info it is checking.
    HRESULT Load(const Bytes& file, IDirect3DTexture8** texture, UINT levels = USE_DEFAULT, D3DCOLOR key = 0,
                 PALETTEENTRY* palette = nullptr, D3DFORMAT format = D3DFMT_UNKNOWN,
                 D3DPOOL pool = D3DPOOL_MANAGED, ImageInfo* info = nullptr) {
        return LoadTextureFromData(device->get(), file.data(), static_cast<UINT>(file.size()), USE_DEFAULT,
                                   USE_DEFAULT, levels, 0, format, pool, USE_DEFAULT, USE_DEFAULT, key, info, palette,
                                   texture);
    }

    TestDevice* device = nullptr;
};

// The description is zero-initialised, so a GetLevelDesc call that fails leaves width 0 and format
// 0 rather than garbage.
D3DSURFACE_DESC LevelDesc(IDirect3DTexture8* texture, UINT level) {
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(level, &desc);
    return desc;
}

// Reads the whole file relative to the working directory, so it must run after the chdir. A file
// that cannot be opened gives an empty vector.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The demonstration's own call on its particle image, from the run folder with
// the backslash path.
TEST_F(LoaderTest, ParticleImageWithEveryDefault) {
    // Everything after this resolves relative to the source folder. The loader must accept the
    // backslash separator to find the image.
    ASSERT_EQ(chdir(VELMORA_SOURCE_DIR), 0);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(LoadTextureFromFile(device->get(), "images\\particle.bmp", &texture), S_OK);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(LevelDesc(texture, 0).Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(LevelDesc(texture, 0).Width, 64u);
    // A 64x64 chain has seven levels: 64, 32, 16, 8, 4, 2 and 1.
    ASSERT_EQ(texture->GetLevelCount(), 7u);

    // Level 0 holds the file's pixels exactly (24-bit, bottom-up rows after a 54-byte header).
    const Bytes file = ReadFile("images/particle.bmp");
    const std::vector<DWORD> level0 = ReadLevel32(texture, 0);
    ASSERT_EQ(level0.size(), 64u * 64u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Each file row holds 64 texels of 3 bytes, which is 192 bytes and already a multiple
            // of 4, so there is no padding. Texture row y comes from file row 63 - y; for y = 0
            // that is offset 54 + 63 * 192. Bytes are stored blue, green, red, so p[2] is red.
            const uint8_t* p = &file[54 + (63 - y) * 192 + x * 3];
            const DWORD expected = (p[2] << 16) | (p[1] << 8) | p[0];
            ASSERT_EQ(level0[y * 64 + x] & 0xFFFFFF, expected) << x << "," << y;
        }
    EXPECT_GE(level0[31 * 64 + 31] & 0xFF, 250u);  // a white centre
    EXPECT_EQ(level0[0] & 0xFFFFFF, 0u);            // black corners

    // Level 1 is the 2x2 box average of level 0.
    const std::vector<DWORD> level1 = ReadLevel32(texture, 1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Only the low byte (blue) of the four source texels is summed. The tolerance of 1
            // allows the loader to round or truncate the division by 4.
            const int sum = (level0[2 * y * 64 + 2 * x] & 0xFF) + (level0[2 * y * 64 + 2 * x + 1] & 0xFF) +
                            (level0[(2 * y + 1) * 64 + 2 * x] & 0xFF) + (level0[(2 * y + 1) * 64 + 2 * x + 1] & 0xFF);
            ASSERT_NEAR(static_cast<int>(level1[y * 32 + x] & 0xFF), sum / 4.0, 1.0) << x << "," << y;
        }
    EXPECT_EQ(LevelDesc(texture, 6).Width, 1u);
    texture->Release();
}

TEST_F(LoaderTest, InfoDescribesTheFile) {
    // The colour fits in the blue channel, so each texel encodes its position, e.g. x = 5, y = 1
    // gives 201.
    const Bytes bmp = fixtures::MakeBmp24(6, 3, [](int x, int y) { return x * 40 + y; });
    IDirect3DTexture8* texture = nullptr;
    ImageInfo info = {};
    ASSERT_EQ(Load(bmp, &texture, USE_DEFAULT, 0, nullptr, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &info), S_OK);
    EXPECT_EQ(info.Width, 6u);
    EXPECT_EQ(info.Height, 3u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    // The info describes the file's own 24-bit format, not the format of the texture that was
    // created.
    EXPECT_EQ(info.Format, D3DFMT_R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 1u);  // not a power of two
    // Row 1, column 5 reads back 5 * 40 + 1 = 201, so the bottom-up rows end up top-down and the
    // width stays 6.
    EXPECT_EQ(ReadLevel32(texture, 0)[1 * 6 + 5] & 0xFFFFFF, 5u * 40 + 1);
    texture->Release();
}

// An 8-bit picture: black (index 0 and 2) is the key, red (1) stays.
const std::vector<uint32_t> KEY_PALETTE = {0x000000, 0xFF0000, 0x000000, 0xFF00FF};
// Indices cycle 0, 1, 2 along each diagonal, so entry 3 (magenta) is never used. For example (0,0)
// is black, (1,0) is red and (2,0) is black again.
uint8_t KeyIndex(int x, int y) { return static_cast<uint8_t>((x + y) % 3); }

TEST_F(LoaderTest, PaletteKeyWithoutPalettePointerGivesOpaqueFormat) {
    const Bytes bmp = fixtures::MakeBmp8(4, 4, KEY_PALETTE, KeyIndex);
    IDirect3DTexture8* texture = nullptr;
    // The key is opaque black. Palette entries are compared as opaque, so entries 0 and 2 match
    // and red does not.
    ASSERT_EQ(Load(bmp, &texture, 1, 0xFF000000), S_OK);
    // The image's own palette is opaque, so no alpha is kept.
    EXPECT_EQ(LevelDesc(texture, 0).Format, D3DFMT_X8R8G8B8);
    const std::vector<DWORD> pixels = ReadLevel32(texture, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x] & 0xFFFFFF, KeyIndex(x, y) == 1 ? 0xFF0000u : 0u) << x << "," << y;
    texture->Release();
}

TEST_F(LoaderTest, PaletteKeyMovesIntoTheReturnedPalette) {
    const Bytes bmp = fixtures::MakeBmp8(4, 4, KEY_PALETTE, KeyIndex);
    IDirect3DTexture8* texture = nullptr;
    PALETTEENTRY palette[256];
    ASSERT_EQ(Load(bmp, &texture, 1, 0xFF000000, palette), S_OK);
    // A keyed entry is cleared in all four fields, flags included, while the red entry keeps 0xFF
    // flags as its alpha.
    EXPECT_EQ((palette[0].peRed | palette[0].peGreen | palette[0].peBlue | palette[0].peFlags), 0);
    EXPECT_EQ((palette[2].peRed | palette[2].peGreen | palette[2].peBlue | palette[2].peFlags), 0);
    EXPECT_EQ(palette[1].peRed, 0xFF);
    EXPECT_EQ(palette[1].peFlags, 0xFF);
    // The device offers no palette format: the nearest is A8R8G8B8, and the key is transparent.
    EXPECT_EQ(LevelDesc(texture, 0).Format, D3DFMT_A8R8G8B8);
    const std::vector<DWORD> pixels = ReadLevel32(texture, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels[y * 4 + x], KeyIndex(x, y) == 1 ? 0xFFFF0000u : 0u) << x << "," << y;
    texture->Release();
}

TEST_F(LoaderTest, PaletteKeyComparesAlphaToo) {
    // Every pixel uses entry 3, the magenta one.
    const Bytes bmp = fixtures::MakeBmp8(2, 2, KEY_PALETTE, [](int, int) { return 3; });
    struct Case {
        D3DCOLOR key;
        bool magentaKeyed;
    } cases[] = {{0x00FF00FF, false}, {0xFFFF00FF, true}, {0xFFFF00FE, false}};
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        PALETTEENTRY palette[256];
        ASSERT_EQ(Load(bmp, &texture, 1, c.key, palette), S_OK);
        EXPECT_EQ(palette[3].peFlags, c.magentaKeyed ? 0 : 0xFF) << std::hex << c.key;
        EXPECT_EQ(palette[3].peRed, c.magentaKeyed ? 0 : 0xFF) << std::hex << c.key;
        texture->Release();
    }
}

TEST_F(LoaderTest, ColorKeyOnTrueColorGivesAlpha) {
    const Bytes bmp = fixtures::MakeBmp24(4, 2, [](int x, int) { return x % 2 ? 0x00FF00u : 0x123456u; });
    IDirect3DTexture8* texture = nullptr;
    // Green texels match the opaque green key and become fully transparent zero. All other texels
    // gain alpha 0xFF, which is why an alpha format is chosen.
    ASSERT_EQ(Load(bmp, &texture, 1, 0xFF00FF00), S_OK);
    EXPECT_EQ(LevelDesc(texture, 0).Format, D3DFMT_A8R8G8B8);
    const std::vector<DWORD> pixels = ReadLevel32(texture, 0);
    EXPECT_EQ(pixels[0], 0xFF123456u);
    EXPECT_EQ(pixels[1], 0u);
    texture->Release();
}

// Formats the loader asks for before fitting, on a device offering every
// uncompressed format but no palette formats.
TEST_F(LoaderTest, RequestedFormatRules) {
    // The fixture's device stays alive, but fullDevice is built after this profile, so it sees
    // palette and luminance formats.
    d3dtest::InstallProfile(LoaderProfile({D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                           D3DFMT_A1R5G5B5, D3DFMT_A8L8, D3DFMT_L8, D3DFMT_A8P8, D3DFMT_P8}));
    TestDevice fullDevice;
    const Bytes rgb = fixtures::MakeBmp24(4, 4, [](int, int) { return 0x808080u; });
    struct Case {
        const char* name;
        D3DFORMAT requested;
        D3DCOLOR key;
        bool withPalette;
        D3DFORMAT created;
    } cases[] = {
        {"24-bit widens", D3DFMT_UNKNOWN, 0, false, D3DFMT_X8R8G8B8},
        {"24-bit keyed", D3DFMT_UNKNOWN, 0xFF000000, false, D3DFMT_A8R8G8B8},
        {"A8P8 without palette", D3DFMT_A8P8, 0, false, D3DFMT_A8R8G8B8},
        {"P8 without palette", D3DFMT_P8, 0, false, D3DFMT_X8R8G8B8},
        {"P8 with palette", D3DFMT_P8, 0, true, D3DFMT_P8},
        {"explicit format", D3DFMT_R5G6B5, 0, false, D3DFMT_R5G6B5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture8* texture = nullptr;
        PALETTEENTRY palette[256] = {};
        // Width and height are 0 here rather than USE_DEFAULT, and one level is asked for.
        ASSERT_EQ(LoadTextureFromData(fullDevice.get(), rgb.data(), static_cast<UINT>(rgb.size()), 0, 0, 1, 0,
                                      c.requested, D3DPOOL_MANAGED, USE_DEFAULT, USE_DEFAULT, c.key, nullptr,
                                      c.withPalette ? palette : nullptr, &texture),
                  S_OK);
        EXPECT_EQ(LevelDesc(texture, 0).Format, c.created);
        if (c.withPalette) {
            EXPECT_EQ(palette[200].peFlags, 0xFF);  // no image palette: opaque white
        }
        texture->Release();
    }
}

TEST_F(LoaderTest, DdsLevelsFromTheFileThenGenerated) {
    // One face with three stored 16x16-chain levels, each a single solid colour. The full chain
    // for 16 has five levels: 16, 8, 4, 2 and 1.
    const Bytes dds = fixtures::MakeDds32(16, 16, {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}});
    struct Case {
        UINT requested;
        std::vector<DWORD> levelColors;
    } cases[] = {
        {2, {0xFFFF0000, 0xFF00FF00}},
        {USE_DEFAULT, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        ImageInfo info = {};
        ASSERT_EQ(Load(dds, &texture, c.requested, 0, nullptr, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &info), S_OK);
        // The info reports the file's three stored levels whatever the texture ends up with.
        EXPECT_EQ(info.MipLevels, 3u);
        ASSERT_EQ(texture->GetLevelCount(), c.levelColors.size());
        for (UINT level = 0; level < c.levelColors.size(); ++level) {
            const std::vector<DWORD> pixels = ReadLevel32(texture, level);
            ASSERT_FALSE(pixels.empty());
            EXPECT_EQ(pixels.front(), c.levelColors[level]) << "level " << level;
            EXPECT_EQ(pixels.back(), c.levelColors[level]) << "level " << level;
        }
        texture->Release();
    }
}

TEST_F(LoaderTest, DdsCubeMapLoadsItsFirstFace) {
    std::vector<std::vector<uint32_t>> faces;
    // Face f has level 0 = 0xFF000000 | (f * 0x20 + 0x10) and level 1 = 0xFF000000 | (f << 16).
    // Face 0 is therefore 0xFF000010 then 0xFF000000, values no other face repeats.
    for (uint32_t f = 0; f < 6; ++f) faces.push_back({0xFF000000 | (f * 0x20 + 0x10), 0xFF000000 | (f << 16)});
    const Bytes dds = fixtures::MakeDds32(8, 8, faces);
    IDirect3DTexture8* texture = nullptr;
    ImageInfo info = {};
    ASSERT_EQ(Load(dds, &texture, USE_DEFAULT, 0, nullptr, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &info), S_OK);
    EXPECT_EQ(info.MipLevels, 2u);
    EXPECT_EQ(info.Depth, 1u);
    // The 8x8 chain needs 8, 4, 2 and 1: the two stored levels plus two generated ones.
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    EXPECT_EQ(ReadLevel32(texture, 0).back(), 0xFF000010u);
    EXPECT_EQ(ReadLevel32(texture, 1).back(), 0xFF000000u);
    texture->Release();
}

TEST_F(LoaderTest, DefaultPoolReleasesItsStagingTexture) {
    const Bytes dds = fixtures::MakeDds32(16, 16, {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}});
    // If the count after Release matches this baseline, the staging texture used for the default
    // pool was released too.
    const long before = d3dtest::LiveObjects();
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(Load(dds, &texture, USE_DEFAULT, 0, nullptr, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT), S_OK);
    D3DSURFACE_DESC desc = LevelDesc(texture, 0);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    texture->Release();
    EXPECT_EQ(d3dtest::LiveObjects(), before);
}

TEST_F(LoaderTest, RefusedInputs) {
    const Bytes bmp = fixtures::MakeBmp24(2, 2, [](int, int) { return 0u; });
    const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
    IDirect3DTexture8* texture = UNTOUCHED;
    // The info is preset to 7s so the failed parse below can be shown not to write it.
    ImageInfo info = {7, 7, 7, 7, D3DFMT_UNKNOWN};
    const long before = d3dtest::LiveObjects();
    EXPECT_EQ(LoadTextureFromData(nullptr, bmp.data(), static_cast<UINT>(bmp.size()), 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                  D3DPOOL_MANAGED, USE_DEFAULT, USE_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(LoadTextureFromData(device->get(), nullptr, 10, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                  USE_DEFAULT, USE_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(LoadTextureFromData(device->get(), bmp.data(), 0, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                  USE_DEFAULT, USE_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DERR_INVALIDCALL);
    // A null output pointer is refused even with valid data.
    EXPECT_EQ(Load(bmp, nullptr), D3DERR_INVALIDCALL);
    // A buffer that parses as no known image returns GFXERR_INVALIDDATA, not D3DERR_INVALIDCALL.
    EXPECT_EQ(Load(text, &texture, USE_DEFAULT, 0, nullptr, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, &info),
              GFXERR_INVALIDDATA);
    EXPECT_EQ(info.Width, 7u);
    // A pool value the loader does not accept is refused before anything is created.
    EXPECT_EQ(Load(bmp, &texture, USE_DEFAULT, 0, nullptr, D3DFMT_UNKNOWN, static_cast<D3DPOOL>(3)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(LoadTextureFromFile(device->get(), nullptr, &texture), D3DERR_INVALIDCALL);
    // The missing folder and the missing file each return their own HRESULT rather than one shared
    // error.
    EXPECT_EQ(LoadTextureFromFile(device->get(), "no such folder\\missing.bmp", &texture),
              MAKE_HRESULT_VALUE(0x80070003u));
    EXPECT_EQ(LoadTextureFromFile(device->get(), "missing-particle.bmp", &texture), MAKE_HRESULT_VALUE(0x80070002u));
    // None of the refusals above wrote to the caller's pointer or left an object alive.
    EXPECT_EQ(texture, UNTOUCHED);
    EXPECT_EQ(d3dtest::LiveObjects(), before);
}

// The BMP reader copies bottom-up rows out of the file, which may then be closed
// early; DDS levels point into the mapping, which must stay until they are copied.
TEST_F(LoaderTest, LoadsThroughATemporaryFile) {
    struct Case {
        const char* name;
        Bytes file;
        DWORD firstTexel;
    } cases[] = {
        {"bmp", fixtures::MakeBmp24(8, 8, [](int x, int y) { return 0x400000u * x | y; }), 0x00000000},
        {"dds", fixtures::MakeDds32(8, 8, {{0xFF336699}}), 0xFF336699},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char path[] = "/tmp/velmora-loader-XXXXXX";
        // mkstemp replaces the XXXXXX in place and creates the file, so path names a real file for
        // the load.
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, c.file.data(), c.file.size()), static_cast<ssize_t>(c.file.size()));
        close(fd);
        IDirect3DTexture8* texture = nullptr;
        // Loads at 4x4 from an 8x8 source with point filtering into system memory, forcing
        // A8R8G8B8.
        const HRESULT hr = LoadTextureFromFileEx(device->get(), path, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                 FILTER_POINT, USE_DEFAULT, 0, nullptr, nullptr, &texture);
        // The file is removed before any check, so the texture cannot depend on the file or its
        // mapping after the call returns.
        std::remove(path);
        ASSERT_EQ(hr, S_OK);
        EXPECT_EQ(LevelDesc(texture, 0).Width, 4u);
        EXPECT_EQ(LevelDesc(texture, 0).Pool, D3DPOOL_SYSTEMMEM);
        const std::vector<DWORD> pixels = ReadLevel32(texture, 0);
        EXPECT_EQ(pixels[0] & 0xFFFFFF, c.firstTexel & 0xFFFFFF);
        // Texel 5 is (1,1) of the 4x4 texture. Point filtering samples source (2,2), so the BMP
        // gives 0x400000 * 2 | 2 = 0x800002. The DDS is a single colour everywhere.
        EXPECT_EQ(pixels[5] & 0xFFFFFF, c.name[0] == 'b' ? 0x800002u : c.firstTexel & 0xFFFFFF);
        texture->Release();
    }
}

// A failure at any point returns that failure, leaves *Texture alone and holds
// no reference. The DDS has 3 stored levels of a 5-level chain, so both the
// per-level copies and the mip generation are reached.
TEST_F(LoaderTest, EveryInjectedFailureIsReturnedAndLeaksNothing) {
    const Bytes dds = fixtures::MakeDds32(16, 16, {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}});
    // A distinctive failure code, so each check shows that the injected HRESULT itself is passed
    // back unchanged.
    const HRESULT injected = MAKE_HRESULT_VALUE(0x8876017Cu);
    struct Case {
        d3dtest::Fault fault;
        int skip;
        D3DPOOL pool;
    };
    std::vector<Case> cases;
    for (D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_DEFAULT}) {
        cases.push_back({d3dtest::Fault::CreateTexture, 0, pool});
        // Skip counts the calls that succeed before the injected one; the staging case below uses
        // skip 1 for the second CreateTexture. These loops move the failure across successive
        // surface fetches and locks.
        for (int skip = 0; skip < 6; ++skip) cases.push_back({d3dtest::Fault::GetSurfaceLevel, skip, pool});
        for (int skip = 0; skip < 3; ++skip) cases.push_back({d3dtest::Fault::LockRect, skip, pool});
    }
    cases.push_back({d3dtest::Fault::CreateTexture, 1, D3DPOOL_DEFAULT});  // the staging texture
    cases.push_back({d3dtest::Fault::UpdateTexture, 0, D3DPOOL_DEFAULT});

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fault " << static_cast<int>(c.fault) << " skip " << c.skip << " pool "
                                          << c.pool);
        const long before = d3dtest::LiveObjects();
        d3dtest::FailCall(c.fault, injected, c.skip);
        IDirect3DTexture8* texture = UNTOUCHED;
        EXPECT_EQ(Load(dds, &texture, USE_DEFAULT, 0, nullptr, D3DFMT_UNKNOWN, c.pool), injected);
        // Cleared before the checks so that a fault not reached, when the loader made fewer calls
        // than skip, cannot fire in the next case.
        d3dtest::ClearFaults();
        EXPECT_EQ(texture, UNTOUCHED);
        EXPECT_EQ(d3dtest::LiveObjects(), before);
    }
}

}  // namespace
