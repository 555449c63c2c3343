// The sprite drawer: vertices, pixels on the back buffer, blending, and the
// device state it saves and restores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/text/sprite_drawer.h"
#include "tests/sprite/recording_device.h"
#include "tests/support/test_device.h"

using testing_support::ReadBackBuffer;
using testing_support::TestDevice;
using testing_support::WriteLevel32;

namespace {

constexpr float PI = 3.14159265358979f;

// Builds the default profile but lists every entry of PixelFormatTable as a texture format, so
// MakeTexture can create each format used in the blending cases, including P8, DXT and V8U8.
d3dtest::DeviceProfile EveryFormatProfile() {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    profile.textureFormats.clear();
    for (int i = 0; i < PIXEL_FORMAT_COUNT; ++i)
        profile.textureFormats.push_back(static_cast<D3DFORMAT>(PixelFormatTable()[i].format));
    return profile;
}

// A distinct opaque colour per texel of the 64x16 test texture.
DWORD Texel(int x, int y) { return 0xFF000000u | (x * 4) << 16 | (y * 16) << 8 | ((x * 7 + y * 3) & 0xFF); }

// Extracts one byte of a D3DCOLOR; shifts 0, 8 and 16 give blue, green and red, and 24 would give
// alpha.
int Channel(DWORD color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// Compares only red, green and blue, so alpha never matters. ASSERT_NEAR returns from this helper
// alone, so a caller's loop still goes on to check the remaining pixels after a mismatch.
void ExpectNearColor(DWORD actual, DWORD expected, int tolerance, const char* what, int x, int y) {
    for (int shift : {0, 8, 16})
        ASSERT_NEAR(Channel(actual, shift), Channel(expected, shift), tolerance)
            << what << " at (" << x << "," << y << "): " << std::hex << actual << " vs " << expected;
}

// Builds the drawer on a RecordingDevice that wraps a TestDevice, so each test can read both the
// recorder's counters and vertices and the real device's state and back buffer.
class SpriteTest : public ::testing::Test {
protected:
    // The profile must be installed before TestDevice is created so the device reports its formats
    // and caps. The drawer is given the recorder, not the real device, so every call it makes is
    // seen and counted.
    void SetUp() override {
        d3dtest::ResetAll();
        d3dtest::InstallProfile(Profile());
        device = new TestDevice();
        ASSERT_NE(device->get(), nullptr);
        recorder = new RecordingDevice(device->get());
        ASSERT_EQ(CreateSpriteDrawer(recorder, &drawer), S_OK);
    }
    // The drawer's last Release must reach zero, and the recorder must then be back to its
    // starting count of 1, which shows the drawer dropped its device reference. drawer stays null
    // when creation failed in SetUp. Textures are released before the devices they came from are
    // deleted.
    void TearDown() override {
        if (drawer) {
            EXPECT_EQ(drawer->Release(), 0u);
        }
        EXPECT_EQ(recorder->refCount, 1u);
        for (IDirect3DTexture8* t : textures) t->Release();
        delete recorder;
        delete device;
        d3dtest::ResetAll();
    }
    // Called from SetUp; subclasses override it to change caps before the device exists.
    virtual d3dtest::DeviceProfile Profile() { return EveryFormatProfile(); }

    // Creates one managed level directly on the real device, so the recorder's counters are left
    // alone. Without a texel function the contents are left as created. A failed create is
    // reported through EXPECT_EQ and yields null. Every texture made here is kept in textures and
    // released in TearDown.
    IDirect3DTexture8* MakeTexture(UINT w, UINT h, D3DFORMAT format,
                                   const std::function<DWORD(int, int)>& texel = nullptr) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->get()->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture), S_OK);
        if (texture == nullptr) return nullptr;
        if (texel) {
            std::vector<DWORD> pixels(w * h);
            for (UINT y = 0; y < h; ++y)
                for (UINT x = 0; x < w; ++x) pixels[y * w + x] = texel(x, y);
            WriteLevel32(texture, 0, pixels);
        }
        textures.push_back(texture);
        return texture;
    }
    IDirect3DTexture8* PatternTexture() { return MakeTexture(64, 16, D3DFMT_X8R8G8B8, Texel); }

    // Clears to `background`, runs `draw` inside a scene and returns the back buffer.
    std::vector<DWORD> Render(DWORD background, const std::function<void()>& draw) {
        // Works on the real device, so the clear and scene calls add nothing to the recorder's
        // counts. ReadBackBuffer fills width and height, which At then relies on.
        IDirect3DDevice8* d = device->get();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
        d->BeginScene();
        draw();
        d->EndScene();
        return ReadBackBuffer(d, &width, &height);
    }
    // Drops alpha so that pixels compare against RGB values; rows are width pixels long and
    // indexed row-major.
    DWORD At(const std::vector<DWORD>& pixels, int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }

    // The fixture owns device, recorder and the textures; drawer holds one reference that TearDown
    // releases.
    TestDevice* device = nullptr;
    RecordingDevice* recorder = nullptr;
    SpriteDrawer* drawer = nullptr;
    std::vector<IDirect3DTexture8*> textures;
    UINT width = 0, height = 0;
};

// With no source rectangle and no matrix, the quad spans the whole 64x16 texture with each corner
// moved by -0.5, so texel centres fall on pixel centres. The corners run (0,0), (0,h), (w,h),
// (w,0) as a two-triangle fan with a 28-byte stride.
TEST_F(SpriteTest, VerticesOfAWholeTexture) {
    IDirect3DTexture8* texture = PatternTexture();
    ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0xFFFFFFFF), S_OK);
    EXPECT_EQ(recorder->lastPrimitiveType, static_cast<DWORD>(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(recorder->lastPrimitiveCount, 2u);
    EXPECT_EQ(recorder->lastStride, 28u);
    const RecordedVertex expected[4] = {
        {-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
        {-0.5f, 15.5f, 0, 1, 0xFFFFFFFF, 0, 1},
        {63.5f, 15.5f, 0, 1, 0xFFFFFFFF, 1, 1},
        {63.5f, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
    };
    for (int i = 0; i < 4; ++i) {
        const RecordedVertex& v = recorder->lastVertices[i];
        EXPECT_EQ(v.x, expected[i].x) << i;
        EXPECT_EQ(v.y, expected[i].y) << i;
        EXPECT_EQ(v.z, 0.0f) << i;
        EXPECT_EQ(v.rhw, 1.0f) << i;
        EXPECT_EQ(v.color, 0xFFFFFFFFu) << i;
        EXPECT_EQ(v.u, expected[i].u) << i;
        EXPECT_EQ(v.v, expected[i].v) << i;
    }
}

// Blending is expected when the format carries alpha (A8R8G8B8, A4R4G4B4, A8L8, P8, DXT5) or when
// the colour's alpha is below 0xFF. The 0xFE000000 case shows that even one step below opaque
// turns it on, while X8R8G8B8, R5G6B5, L8, DXT1 and V8U8 with opaque white leave it off.
TEST_F(SpriteTest, BlendingFollowsFormatAndColorAlpha) {
    struct Case {
        D3DFORMAT format;
        D3DCOLOR color;
        DWORD blend;
    } cases[] = {
        {D3DFMT_X8R8G8B8, 0xFFFFFFFF, FALSE}, {D3DFMT_X8R8G8B8, 0x80FFFFFF, TRUE},
        {D3DFMT_X8R8G8B8, 0xFE000000, TRUE},  {D3DFMT_A8R8G8B8, 0xFFFFFFFF, TRUE},
        {D3DFMT_R5G6B5, 0xFFFFFFFF, FALSE},   {D3DFMT_A4R4G4B4, 0xFFFFFFFF, TRUE},
        {D3DFMT_L8, 0xFFFFFFFF, FALSE},       {D3DFMT_A8L8, 0xFFFFFFFF, TRUE},
        {D3DFMT_P8, 0xFFFFFFFF, TRUE},        {D3DFMT_DXT1, 0xFFFFFFFF, FALSE},
        {D3DFMT_DXT5, 0xFFFFFFFF, TRUE},      {D3DFMT_V8U8, 0xFFFFFFFF, FALSE},
    };
    for (const Case& c : cases) {
        // 8x8 and left unfilled, since only the blend state at draw time is checked.
        IDirect3DTexture8* texture = MakeTexture(8, 8, c.format);
        ASSERT_NE(texture, nullptr) << c.format;
        ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, c.color), S_OK);
        EXPECT_EQ(recorder->blendAtDraw, c.blend) << "format " << c.format << " colour " << std::hex << c.color;
    }
}

// A refused rectangle must return D3DERR_INVALIDCALL without reaching DrawPrimitiveUP, which the
// change in draws shows. Edges equal to the width or height are accepted, and a rectangle past the
// texture is also accepted.
TEST_F(SpriteTest, SourceRectangles) {
    IDirect3DTexture8* texture = PatternTexture();
    struct Case {
        RECT source;
        HRESULT result;
    } cases[] = {
        {{10, 0, 5, 16}, D3DERR_INVALIDCALL},   // left > right
        {{65, 0, 70, 16}, D3DERR_INVALIDCALL},  // left beyond the width
        {{-1, 0, 5, 16}, D3DERR_INVALIDCALL},
        {{0, 9, 64, 8}, D3DERR_INVALIDCALL},    // top > bottom
        {{0, 17, 64, 20}, D3DERR_INVALIDCALL},  // top beyond the height
        {{0, -2, 64, 8}, D3DERR_INVALIDCALL},
        {{64, 16, 64, 16}, S_OK},               // empty, at the far corner
        {{0, 0, 100, 40}, S_OK},                // beyond the texture: clamped by addressing
    };
    for (const Case& c : cases) {
        const int drawsBefore = recorder->draws;
        EXPECT_EQ(drawer->DrawWithMatrix(texture, &c.source, nullptr, 0xFFFFFFFF), c.result)
            << c.source.left << "," << c.source.top << "," << c.source.right << "," << c.source.bottom;
        EXPECT_EQ(recorder->draws - drawsBefore, c.result == S_OK ? 1 : 0);
    }
    EXPECT_EQ(drawer->DrawWithMatrix(nullptr, nullptr, nullptr, 0xFFFFFFFF), D3DERR_INVALIDCALL);

    // 32x8 texels taken from (16,4). The quad still starts at the origin, so its far corner is at
    // 32 - 0.5 = 31.5 and 8 - 0.5 = 7.5. u runs from 16/64 = 0.25 to 48/64 = 0.75, and v from 4/16
    // = 0.25 to 12/16 = 0.75.
    const RECT middle = {16, 4, 48, 12};
    ASSERT_EQ(drawer->DrawWithMatrix(texture, &middle, nullptr, 0xFFFFFFFF), S_OK);
    const RecordedVertex& farCorner = recorder->lastVertices[2];
    EXPECT_EQ(farCorner.x, 31.5f);
    EXPECT_EQ(farCorner.y, 7.5f);
    EXPECT_EQ(recorder->lastVertices[0].u, 0.25f);
    EXPECT_EQ(recorder->lastVertices[0].v, 0.25f);
    EXPECT_EQ(farCorner.u, 0.75f);
    EXPECT_EQ(farCorner.v, 0.75f);
}

// Every texel must appear unchanged at its own pixel. Pixels (64,0) and (0,16) stay at the black
// background, which proves the quad covers exactly 64x16.
TEST_F(SpriteTest, TexelsLandOnPixelsOneToOne) {
    IDirect3DTexture8* texture = PatternTexture();
    const std::vector<DWORD> plain =
        Render(0xFF000000, [&] { ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0xFFFFFFFF), S_OK); });
    ASSERT_FALSE(plain.empty());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(At(plain, x, y), Texel(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(At(plain, 64, 0), 0u);
    EXPECT_EQ(At(plain, 0, 16), 0u);

    // Draw with nothing but the texture builds the identity: the same pixels.
    const std::vector<DWORD> identity = Render(
        0xFF000000, [&] { ASSERT_EQ(drawer->Draw(texture, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF), S_OK); });
    EXPECT_EQ(identity, plain);
}

// A move of (100,20) puts the first vertex at 99.5, 19.5 after the half-pixel shift. The three
// background checks sit just left of, just above and just past the far corner of the 164x36
// extent.
TEST_F(SpriteTest, TranslationMovesExactly) {
    IDirect3DTexture8* texture = PatternTexture();
    const Vector2 move = {100, 20};
    const std::vector<DWORD> pixels = Render(0xFF000000, [&] {
        ASSERT_EQ(drawer->Draw(texture, nullptr, nullptr, nullptr, 0, &move, 0xFFFFFFFF), S_OK);
    });
    EXPECT_EQ(recorder->lastVertices[0].x, 99.5f);
    EXPECT_EQ(recorder->lastVertices[0].y, 19.5f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(At(pixels, 100 + x, 20 + y), Texel(x, y) & 0xFFFFFF) << x << "," << y;
    EXPECT_EQ(At(pixels, 99, 20), 0u);
    EXPECT_EQ(At(pixels, 100, 19), 0u);
    EXPECT_EQ(At(pixels, 164, 35), 0u);
}

// A quarter turn maps (x,y) to (y,-x): (64,0) goes to (0,-64) and (0,16) to (16,0), and each is
// then shifted by -0.5. The tolerance absorbs sin and cos of a float PI/2.
TEST_F(SpriteTest, QuarterTurnAboutTheOrigin) {
    IDirect3DTexture8* texture = PatternTexture();
    ASSERT_EQ(drawer->Draw(texture, nullptr, nullptr, nullptr, PI / 2, nullptr, 0xFFFFFFFF), S_OK);
    // Corner (w, 0) lands at (0, -w), then the half-pixel shift.
    EXPECT_NEAR(recorder->lastVertices[3].x, -0.5f, 1e-4f);
    EXPECT_NEAR(recorder->lastVertices[3].y, -64.5f, 1e-4f);
    EXPECT_NEAR(recorder->lastVertices[1].x, 15.5f, 1e-4f);  // corner (0, h) lands at (h, 0)
    EXPECT_NEAR(recorder->lastVertices[1].y, -0.5f, 1e-4f);

    // Moved into view: texel (i, j) shows at pixel (40 + j, 99 - i).
    const Vector2 move = {40, 100};
    // Texel centre (i+0.5, j+0.5) turns to (j+0.5, -i-0.5) and, after the move and the shift,
    // lands on pixel (40+j, 99-i). Tolerance 2 allows for filtering after rotation. (56,60) lies
    // just right of column 55 and (45,100) just below row 99.
    const std::vector<DWORD> pixels = Render(0xFF000000, [&] {
        ASSERT_EQ(drawer->Draw(texture, nullptr, nullptr, nullptr, PI / 2, &move, 0xFFFFFFFF), S_OK);
    });
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 64; ++i) ExpectNearColor(At(pixels, 40 + j, 99 - i), Texel(i, j), 2, "turned", i, j);
    EXPECT_EQ(At(pixels, 56, 60), 0u);
    EXPECT_EQ(At(pixels, 45, 100), 0u);
}

// Each channel is multiplied by the colour's channel over 255. For example, texel (10,2) has red
// 40, which becomes 40 * 0x80 / 255 = 20. Blue is multiplied by 0xFF and so stays unchanged.
TEST_F(SpriteTest, ColorModulatesTexels) {
    IDirect3DTexture8* texture = PatternTexture();
    const std::vector<DWORD> pixels = Render(0xFF000000, [&] {
        ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0xFF8040FF), S_OK);
    });
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const DWORD t = Texel(x, y);
            const DWORD expected = (Channel(t, 16) * 0x80 / 255) << 16 | (Channel(t, 8) * 0x40 / 255) << 8 |
                                   Channel(t, 0);
            ExpectNearColor(At(pixels, x, y), expected, 1, "modulated", x, y);
        }
}

// With alpha 0x80, red and green become 255 * 128 / 255 = 128, and blue becomes 128 + 255 * 127 /
// 255 = 255, giving 0x8080FF. Pixel (64,5) is outside the quad and stays pure blue.
TEST_F(SpriteTest, HalfAlphaBlendsOverTheBackground) {
    IDirect3DTexture8* white = MakeTexture(64, 16, D3DFMT_X8R8G8B8, [](int, int) { return 0xFFFFFFFFu; });
    const std::vector<DWORD> pixels = Render(0xFF0000FF, [&] {
        ASSERT_EQ(drawer->DrawWithMatrix(white, nullptr, nullptr, 0x80FFFFFF), S_OK);
    });
    // 0x80/255 of white over blue.
    ExpectNearColor(At(pixels, 10, 5), 0x8080FF, 1, "blended", 10, 5);
    ExpectNearColor(At(pixels, 63, 15), 0x8080FF, 1, "blended", 63, 15);
    EXPECT_EQ(At(pixels, 64, 5), 0x0000FFu);
}

// Removes source-alpha blending from the caps, so the drawer cannot blend and has to fall back on
// alpha testing.
class SpriteAlphaTestProfile : public SpriteTest {
protected:
    d3dtest::DeviceProfile Profile() override {
        d3dtest::DeviceProfile profile = EveryFormatProfile();
        profile.caps.SrcBlendCaps &= ~D3DPBLENDCAPS_SRCALPHA;
        return profile;
    }
};

// Begin must enable an alpha test that passes alpha of 127 and above. The left half, at 0x40, is
// discarded and shows the black background; the right half, at 0xC0, is drawn.
TEST_F(SpriteAlphaTestProfile, AlphaTestReplacesBlending) {
    IDirect3DTexture8* halves =
        MakeTexture(64, 16, D3DFMT_A8R8G8B8, [](int x, int) { return x < 32 ? 0x40FFFFFFu : 0xC0FFFFFFu; });
    ASSERT_EQ(drawer->Begin(), S_OK);
    DWORD value = 0;
    device->get()->GetRenderState(D3DRS_ALPHATESTENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    device->get()->GetRenderState(D3DRS_ALPHAFUNC, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCMP_GREATEREQUAL));
    device->get()->GetRenderState(D3DRS_ALPHAREF, &value);
    EXPECT_EQ(value, 127u);
    ASSERT_EQ(drawer->End(), S_OK);

    const std::vector<DWORD> pixels = Render(0xFF000000, [&] {
        ASSERT_EQ(drawer->DrawWithMatrix(halves, nullptr, nullptr, 0xFFFFFFFF), S_OK);
    });
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(At(pixels, 5, y), 0u) << "alpha 0x40 fails the test";
        EXPECT_NE(At(pixels, 40, y), 0u) << "alpha 0xC0 passes";
    }
}

// Begin sets source-alpha blending and FVF 0x144, which is XYZRHW, DIFFUSE and TEX1 and matches
// RecordedVertex. A second Begin before End fails.
TEST_F(SpriteTest, BeginSetsBlendingStates) {
    ASSERT_EQ(drawer->Begin(), S_OK);
    DWORD blend = 0, src = 0, dest = 0, fvf = 0;
    device->get()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    device->get()->GetRenderState(D3DRS_SRCBLEND, &src);
    device->get()->GetRenderState(D3DRS_DESTBLEND, &dest);
    device->get()->GetVertexShader(&fvf);
    EXPECT_EQ(blend, static_cast<DWORD>(TRUE));
    EXPECT_EQ(src, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(dest, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(fvf, 0x144u);
    EXPECT_EQ(drawer->Begin(), E_FAIL);
    ASSERT_EQ(drawer->End(), S_OK);
}

// An End without a matching Begin must fail before applying any state block.
TEST_F(SpriteTest, EndTwiceFailsAndChangesNothing) {
    ASSERT_EQ(drawer->Begin(), S_OK);
    ASSERT_EQ(drawer->End(), S_OK);
    const int applies = recorder->applies;
    EXPECT_EQ(drawer->End(), E_FAIL);
    EXPECT_EQ(recorder->applies, applies);
}

// One Begin/End pair around three draws costs 1 capture and 2 applies. Each of the next three
// draws, made on its own, adds 1 capture and 2 applies, giving 1 + 3 = 4 captures and 2 + 6 = 8
// applies.
TEST_F(SpriteTest, ExplicitBeginSavesOnceForManyDraws) {
    IDirect3DTexture8* texture = PatternTexture();
    ASSERT_EQ(drawer->Begin(), S_OK);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0xFFFFFFFF), S_OK);
    ASSERT_EQ(drawer->End(), S_OK);
    EXPECT_EQ(recorder->captures, 1);
    EXPECT_EQ(recorder->applies, 2);

    for (int i = 0; i < 3; ++i) ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0xFFFFFFFF), S_OK);
    EXPECT_EQ(recorder->captures, 4);  // each draw on its own saves and restores
    EXPECT_EQ(recorder->applies, 8);
}

// Sets render states, stage states, vertex shader and the bound texture to non-default values. It
// then draws once on its own with partial alpha and once inside Begin/End, and requires every
// value to read back unchanged afterwards.
TEST_F(SpriteTest, StateIsRestoredExactly) {
    IDirect3DDevice8* d = device->get();
    IDirect3DTexture8* bound = MakeTexture(4, 4, D3DFMT_A8R8G8B8);
    const D3DRENDERSTATETYPE renderStates[] = {
        D3DRS_WRAP0,          D3DRS_FILLMODE,         D3DRS_CULLMODE,       D3DRS_CLIPPING,
        D3DRS_VERTEXBLEND,    D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,       D3DRS_DESTBLEND,
        D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC,       D3DRS_ALPHAREF,       D3DRS_INDEXEDVERTEXBLENDENABLE,
    };
    const DWORD renderValues[] = {1, D3DFILL_WIREFRAME, D3DCULL_CW, FALSE, 1, FALSE, D3DBLEND_ONE, D3DBLEND_ZERO,
                                  TRUE, D3DCMP_LESS, 12, TRUE};
    struct StageState {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } stageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_SELECTARG2},  {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
        {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},  {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},
        {0, D3DTSS_MINFILTER, D3DTEXF_POINT},    {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
        {0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP},  {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    };
    for (size_t i = 0; i < std::size(renderStates); ++i) d->SetRenderState(renderStates[i], renderValues[i]);
    for (const StageState& s : stageStates) d->SetTextureStageState(s.stage, s.type, s.value);
    d->SetVertexShader(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
    d->SetTexture(0, bound);

    IDirect3DTexture8* texture = PatternTexture();
    ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0x80FFFFFF), S_OK);
    ASSERT_EQ(drawer->Begin(), S_OK);
    ASSERT_EQ(drawer->DrawWithMatrix(texture, nullptr, nullptr, 0xFFFFFFFF), S_OK);
    ASSERT_EQ(drawer->End(), S_OK);

    for (size_t i = 0; i < std::size(renderStates); ++i) {
        DWORD value = 0;
        d->GetRenderState(renderStates[i], &value);
        EXPECT_EQ(value, renderValues[i]) << "render state " << renderStates[i];
    }
    for (const StageState& s : stageStates) {
        DWORD value = 0;
        d->GetTextureStageState(s.stage, s.type, &value);
        EXPECT_EQ(value, s.value) << "stage " << s.stage << " state " << s.type;
    }
    DWORD fvf = 0;
    d->GetVertexShader(&fvf);
    EXPECT_EQ(fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE));
    // GetTexture adds a reference, hence the Release. Unbinding before TearDown lets the fixture's
    // Release of bound be the last reference held by the test.
    IDirect3DBaseTexture8* current = nullptr;
    d->GetTexture(0, &current);
    EXPECT_EQ(current, static_cast<IDirect3DBaseTexture8*>(bound));
    if (current) current->Release();
    d->SetTexture(0, nullptr);
}

// The recorder starts at 2, counting the fixture and the drawer. Each successful QueryInterface
// adds a drawer reference (1 to 2 to 3), and the two Releases bring it back to 1. GetDevice
// returns the recorder itself with one more reference, raising it to 3, and got->Release returns
// it to 2.
TEST_F(SpriteTest, ReferencesAndInterfaces) {
    EXPECT_EQ(recorder->refCount, 2u);  // the drawer holds one
    EXPECT_EQ(drawer->AddRef(), 2u);
    EXPECT_EQ(drawer->Release(), 1u);

    void* object = nullptr;
    EXPECT_EQ(drawer->QueryInterface(IID_SpriteDrawer, &object), S_OK);
    EXPECT_EQ(object, static_cast<void*>(drawer));
    EXPECT_EQ(drawer->QueryInterface(IID_IUnknown, &object), S_OK);
    EXPECT_EQ(drawer->Release(), 2u);
    EXPECT_EQ(drawer->Release(), 1u);
    const GUID other = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(drawer->QueryInterface(other, &object), E_NOINTERFACE);

    IDirect3DDevice8* got = nullptr;
    EXPECT_EQ(drawer->GetDevice(&got), S_OK);
    EXPECT_EQ(got, static_cast<IDirect3DDevice8*>(recorder));
    EXPECT_EQ(recorder->refCount, 3u);
    got->Release();
    EXPECT_EQ(drawer->GetDevice(nullptr), D3DERR_INVALIDCALL);
}

// A null device or a null out pointer is refused. A failing GetDeviceCaps is passed back
// unchanged, leaves the out pointer null and takes no lasting device reference.
TEST_F(SpriteTest, CreationFailures) {
    SpriteDrawer* other = nullptr;
    EXPECT_EQ(CreateSpriteDrawer(nullptr, &other), D3DERR_INVALIDCALL);
    EXPECT_EQ(CreateSpriteDrawer(recorder, nullptr), D3DERR_INVALIDCALL);
    recorder->capsResult = D3DERR_NOTAVAILABLE;
    EXPECT_EQ(CreateSpriteDrawer(recorder, &other), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(recorder->refCount, 2u);  // only the fixture's drawer still holds the device
}

}  // namespace
