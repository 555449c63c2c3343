// Rendered pixels: texel mapping, stages, blending, alpha test and fill rules.
#include <cmath>

#include "draw_fixture.h"

using RasterTest = DrawTest;

namespace {

// Gives each texel a distinct value inside 64x16: red is 4x, green is 16y, and blue mixes both.
// For example, (1, 2) gives 0xFF042021, so sampling a neighbouring texel changes the result.
uint32_t Texel(UINT x, UINT y) { return 0xFF000000u | (x * 4) << 16 | (y * 16) << 8 | ((x * 7 + y * 13) & 0xFF); }

}  // namespace

// The sprite drawer's case: a 64x16 texture on a quad shifted by -0.5.
TEST_F(RasterTest, ShiftedQuadMapsTexelsOneToOne) {
    // With edges at -0.5 and 63.5, pixel x samples u = (x + 0.5) / 64, the centre of texel x, so
    // point and linear filtering must both return that texel unchanged.
    IDirect3DTexture8* texture = MakeFilledTexture(64, 16, Texel);
    device->SetTexture(0, texture);
    // Clamping keeps linear filtering at the edges from blending in texels from the opposite side.
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        SCOPED_TRACE(filter == D3DTEXF_POINT ? "point" : "linear");
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
        ClearTo(0xFF123456);
        DrawQuad(-0.5f, -0.5f, 63.5f, 15.5f, 0xFFFFFFFF);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        for (UINT y = 0; y < height; ++y)
            for (UINT x = 0; x < width; ++x) {
                // The quad covers only 64x16 of the 80x24 target; the remaining pixels keep the
                // clear colour.
                const uint32_t expected = x < 64 && y < 16 ? Texel(x, y) & 0xFFFFFF : 0x123456;
                ASSERT_EQ(Pixel(pixels, x, y), expected) << x << "," << y;
            }
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, StagesCombineTextureAndDiffuse) {
    // Every channel of every texel, alpha included, is 0x80.
    IDirect3DTexture8* texture = MakeFilledTexture(2, 2, [](UINT, UINT) { return 0x80808080u; });
    device->SetTexture(0, texture);
    struct Case {
        DWORD colorOp, colorArg1, colorArg2;
        uint32_t expected;
    };
    // The complement case takes 255 minus each channel of the diffuse colour, so 0x8040FF becomes
    // 0x7FBF00.
    const Case cases[] = {
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x402080},  // 0x80 x (0x80, 0x40, 0xFF)
        {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x808080},
        {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x8040FF},
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTA_TEXTURE, 0x7FBF00},
        {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x8040FF},  // stage 0 off: the diffuse colour
    };
    for (const Case& c : cases) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, c.colorArg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, c.colorArg2);
        ClearTo(0);
        // The quad covers pixels 0..3, and the centre pixel (1, 1) is read.
        DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF8040FF);
        EXPECT_EQ(Pixel(ReadBackBuffer(), 1, 1), c.expected) << "op " << c.colorOp;
    }
    // Stage 1 works on stage 0's result.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    // Stage 0 passes the diffuse colour 0x8040FF, and stage 1 multiplies it by the factor
    // 0x80FF00. Red gives 0x80 × 0x80 / 255 ≈ 0x40, green 0x40 × 0xFF / 255 = 0x40, and blue × 0 =
    // 0, so the result is 0x404000.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF80FF00);
    ClearTo(0);
    DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFF8040FF);
    EXPECT_EQ(Pixel(ReadBackBuffer(), 1, 1), 0x404000u);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, BlendFactors) {
    struct Case {
        DWORD src, dest;
        uint32_t expected;  // of colour 0x80FF8000 over 0x204080
    };
    // For the first case, red is (255·128 + 0x20·127) / 255 ≈ 144 = 0x90, green (128·128 + 64·127)
    // / 255 ≈ 0x60, and blue (0 + 128·127) / 255 ≈ 0x40. ONE/ONE saturates red at 0xFF.
    const Case cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x906040},  // (s·128 + d·127) / 255
        {D3DBLEND_ONE, D3DBLEND_ZERO, 0xFF8000},
        {D3DBLEND_ZERO, D3DBLEND_ONE, 0x204080},
        {D3DBLEND_ONE, D3DBLEND_ONE, 0xFFC080},
    };
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Stage 0 passes the diffuse colour and alpha through unchanged, so the source is exactly
    // 0x80FF8000.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_SRCBLEND, c.src);
        device->SetRenderState(D3DRS_DESTBLEND, c.dest);
        ClearTo(0xFF204080);
        DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0x80FF8000);
        const uint32_t got = Pixel(ReadBackBuffer(), 2, 2);
        // A tolerance of 1 per channel accepts either rounding of the division by 255.
        for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
                << "blend " << c.src << "/" << c.dest << " channel " << shift;
    }
}

TEST_F(RasterTest, AlphaTestDropsFailingPixels) {
    // Alpha rises by 0x20 per column: 0x00, 0x20, ... 0xE0.
    IDirect3DTexture8* texture = MakeFilledTexture(8, 1, [](UINT x, UINT) { return (x * 0x20u) << 24 | 0xFFFFFF; });
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // Comparing with GREATEREQUAL against 0x80 passes columns 4..7 (alpha 0x80 to 0xE0). Columns
    // 0..3 are dropped and keep the black clear colour.
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    ClearTo(0);
    DrawQuad(-0.5f, -0.5f, 7.5f, 0.5f, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (UINT x = 0; x < 8; ++x) EXPECT_EQ(Pixel(pixels, x, 0), x >= 4 ? 0xFFFFFFu : 0u) << x;
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, AxisAlignedEdgesFollowTheTopLeftRule) {
    struct Case {
        float left, top, right, bottom;
        int firstX, endX, firstY, endY;
    };
    // firstX..endX and firstY..endY are the half-open ranges of pixels expected lit. With edges at
    // 0.5 and 4.5, the pixel centres 1..4 lie inside. The quad from 2.25 to 2.75 contains no
    // whole-number centre, so it lights nothing.
    const Case cases[] = {
        {0.0f, 0.0f, 4.0f, 4.0f, 0, 4, 0, 4},       // centres on the left/top edges are in, right/bottom out
        {0.5f, 0.5f, 4.5f, 4.5f, 1, 5, 1, 5},
        {-0.5f, -0.5f, 3.5f, 3.5f, 0, 4, 0, 4},
        {2.25f, 1.75f, 2.75f, 2.25f, 0, 0, 0, 0},   // covers no pixel centre
        {2.0f, 1.0f, 2.0f, 6.0f, 0, 0, 0, 0},       // zero width
    };
    for (const Case& c : cases) {
        ClearTo(0);
        DrawQuad(c.left, c.top, c.right, c.bottom, 0xFFFFFFFF);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        // Only the top-left 8x8 area is checked; every case lies within it.
        for (UINT y = 0; y < 8; ++y)
            for (UINT x = 0; x < 8; ++x) {
                const bool inside = int(x) >= c.firstX && int(x) < c.endX && int(y) >= c.firstY && int(y) < c.endY;
                ASSERT_EQ(Pixel(pixels, x, y), inside ? 0xFFFFFFu : 0u)
                    << "quad " << c.left << "," << c.top << " pixel " << x << "," << y;
            }
    }
}

// Triangles around a common centre share edges of many slopes: with additive
// blending, a pixel drawn twice would show twice the colour, a gap none.
TEST_F(RasterTest, SharedEdgesAreDrawnExactlyOnce) {
    // With additive blending, every pixel's final value counts how many times it was drawn.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetVertexShader(0x144);
    ClearTo(0);
    // The centre is placed off the pixel grid, so the shared edges cross rows at varied fractions.
    const float cx = 40.3f, cy = 11.7f, radius = 11.0f;
    const int sides = 13;
    // The fan needs the centre plus 14 rim vertices, the last repeating the first to close the
    // shape.
    ScreenVertex144 fan[sides + 2];
    fan[0] = {cx, cy, 0, 1, 0xFF202020, 0, 0};
    for (int i = 0; i <= sides; ++i) {
        // i % sides makes the closing vertex bit-identical to the first, so the last and first
        // triangles share exactly the same edge.
        const float angle = 6.2831853f * float(i % sides) / sides;
        fan[i + 1] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0, 1, 0xFF202020, 0, 0};
    }
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, sides, fan, sizeof(ScreenVertex144)), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    int covered = 0;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            const uint32_t p = Pixel(pixels, x, y);
            // Only 0 or exactly 0x202020 is allowed; a pixel drawn twice would read 0x404040.
            ASSERT_TRUE(p == 0 || p == 0x202020) << x << "," << y << " is " << std::hex << p;
            const float d = std::hypot(float(x) - cx, float(y) - cy);
            // The 13-gon's edges dip at most r(1 − cos(pi/13)) ≈ 0.32 inside the radius of 11,
            // less than the 0.55 margin, so every pixel tested here must be lit.
            if (d < radius * 0.95f) {
                ASSERT_EQ(p, 0x202020u) << "gap at " << x << "," << y;
            }
            covered += p != 0;
        }
    // The 13-gon covers about 365 pixels, so more than 300 rules out a mostly empty result.
    EXPECT_GT(covered, 300);
}

TEST_F(RasterTest, HugeCoordinatesAreClippedNotDropped) {
    ClearTo(0);
    // Vertices a billion pixels out must still fill the whole 80x24 target.
    DrawQuad(-1e9f, -1e9f, 1e9f, 1e9f, 0xFF00FF00);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (uint32_t p : pixels) ASSERT_EQ(p & 0xFFFFFF, 0x00FF00u);
}

TEST_F(RasterTest, DrawingHonoursTheViewport) {
    // X 10, Y 4, width 8, height 6: pixels 10..17 across and 4..9 down.
    D3DVIEWPORT8 viewport{10, 4, 8, 6, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    ClearTo(0xFF0000FF);  // Clear is limited to the viewport too
    // The quad covers the whole target, but only the viewport's pixels may change.
    DrawQuad(-0.5f, -0.5f, 79.5f, 23.5f, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x) {
            const bool inside = x >= 10 && x < 18 && y >= 4 && y < 10;
            ASSERT_EQ(Pixel(pixels, x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
}

TEST_F(RasterTest, AddressingRepeatsOrClampsBeyondTheTexture) {
    // Texture coordinates 0..2 across 8 pixels of a 4x1 texture with texels 0x10, 0x20, 0x30, 0x40.
    IDirect3DTexture8* texture = MakeFilledTexture(4, 1, [](UINT x, UINT) { return 0xFF000000u | (x + 1) * 0x10; });
    device->SetTexture(0, texture);
    device->SetVertexShader(0x144);
    struct Case {
        DWORD mode;
        uint32_t expected[8];
    };
    const Case cases[] = {
        {D3DTADDRESS_WRAP, {0x10, 0x20, 0x30, 0x40, 0x10, 0x20, 0x30, 0x40}},
        {D3DTADDRESS_CLAMP, {0x10, 0x20, 0x30, 0x40, 0x40, 0x40, 0x40, 0x40}},
        {D3DTADDRESS_MIRROR, {0x10, 0x20, 0x30, 0x40, 0x40, 0x30, 0x20, 0x10}},
    };
    for (const Case& c : cases) {
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, c.mode);
        // u runs from 0 to 2 over 8 pixels, so pixel x samples texel coordinate (x + 0.5) / 2.
        // Pixel 5 gives 2.75, which is texel 1 under wrap, texel 3 under clamp and texel 2 under
        // mirror.
        const ScreenVertex144 quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                         {7.5f, -0.5f, 0, 1, 0xFFFFFFFF, 2, 0},
                                         {7.5f, 0.5f, 0, 1, 0xFFFFFFFF, 2, 1},
                                         {-0.5f, 0.5f, 0, 1, 0xFFFFFFFF, 0, 1}};
        ClearTo(0);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof quad[0]), D3D_OK);
        const std::vector<uint32_t> pixels = ReadBackBuffer();
        // Each texel value fits in the blue byte, and Pixel drops the alpha.
        for (UINT x = 0; x < 8; ++x) EXPECT_EQ(Pixel(pixels, x, 0), c.expected[x]) << "mode " << c.mode << " x " << x;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RasterTest, MipFilterPicksTheLevelMatchingTheSize) {
    // A level count of 0 requests the full chain: 8, 4, 2 and 1 texels on a side, four levels in
    // all.
    IDirect3DTexture8* texture = MakeTexture(8, 8, 0, D3DFMT_X8R8G8B8);
    const uint32_t levelColours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    for (UINT level = 0; level < 4; ++level) {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        const UINT side = 8 >> level;
        for (UINT y = 0; y < side; ++y)
            for (UINT x = 0; x < side; ++x)
                std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + x * 4, &levelColours[level], 4);
        texture->UnlockRect(level);
    }
    device->SetTexture(0, texture);
    struct Case {
        DWORD mipFilter;
        float side;
        uint32_t expected;
    };
    // A quad side pixels wide shows 8 / side texels per pixel, and point mip filtering picks the
    // level for that ratio. For example, side 2 gives 4 texels per pixel, which is level 2.
    const Case cases[] = {
        {D3DTEXF_NONE, 2.0f, 0x0000FF},   // no mipmapping: always the top level
        {D3DTEXF_POINT, 8.0f, 0x0000FF},
        {D3DTEXF_POINT, 4.0f, 0x00FF00},
        {D3DTEXF_POINT, 2.0f, 0xFF0000},
        {D3DTEXF_POINT, 1.0f, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, c.mipFilter);
        ClearTo(0);
        // The quad covers pixels 0..side−1; pixel (0, 0) is read.
        DrawQuad(-0.5f, -0.5f, c.side - 0.5f, c.side - 0.5f, 0xFFFFFFFF);
        EXPECT_EQ(Pixel(ReadBackBuffer(), 0, 0), c.expected) << "side " << c.side;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}
