// Transformed vertices: point sprites, projection, culling, clipping; 16-bit
// back buffers, block-compressed textures and draw-call checks.
#include <cmath>

#include "draw_fixture.h"

namespace {

// A position, a point size and a colour, laid out for the vertex format 0x62 that SpriteTest sets.
struct PointVertex {
    float x, y, z, size;
    D3DCOLOR colour;
};

// The same layout as PointVertex, used for triangle lists; the shown triangles set the size to 0.
struct Vertex62Triangle {
    float x, y, z, size;
    D3DCOLOR colour;
};

D3DMATRIX Identity() {
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// The demo's camera: eye (0, 0, -4) looking at the origin, fov pi/4, aspect 1.25, near 1, far 2000.
void SetDemoCamera(IDirect3DDevice8* device) {
    // The eye sits at (0, 0, -4), so the view matrix only moves the world 4 units along +z.
    D3DMATRIX view = Identity();
    view._43 = 4.0f;
    // cot(fov/2) for fov pi/4, about 2.4142.
    const float yScale = 1.0f / std::tan(0.7853982f / 2.0f);
    D3DMATRIX projection{};
    projection._11 = yScale / 1.25f;
    projection._22 = yScale;
    // _33 and _43 map view z = 1 to depth 0 and z = 2000 to depth 1. _34 = 1 copies view z into w
    // for the perspective divide.
    projection._33 = 2000.0f / (2000.0f - 1.0f);
    projection._34 = 1.0f;
    projection._43 = -1.0f * 2000.0f / (2000.0f - 1.0f);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

// Bounding box of the lit pixels, with right and bottom exclusive, plus a count. When nothing is
// lit, the starting values leave the box inverted.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Any pixel with non-zero RGB counts as lit.
Bounds LitPixels(const std::vector<uint32_t>& pixels, UINT width) {
    Bounds b;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] & 0xFFFFFF) == 0) continue;
        const int x = int(i % width), y = int(i / width);
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x + 1);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y + 1);
        ++b.count;
    }
    return b;
}

}  // namespace

class SpriteTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SetDemoCamera(device);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
        // Points use the PointVertex layout through vertex format 0x62.
        device->SetVertexShader(0x62);
    }
    void DrawPoint(float x, float y, float z, float size, D3DCOLOR colour = 0xFFFFFFFF) {
        const PointVertex point{x, y, z, size, colour};
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof point), D3D_OK);
    }
};

// Screen size is viewport height x point size; the square is centred on the projected point.
TEST_F(SpriteTest, PointLandsCentredWithItsSize) {
    struct Case {
        float x, y, size;
        float centreX, centreY;  // projected
    };
    const float yScale = 1.0f / std::tan(0.7853982f / 2.0f);
    // The point (1, 1) at z = 0 is 4 units from the eye. x lands at 40 × (1 + 1.9314 / 4) ≈ 59.3,
    // and the screen's y grows downwards, giving 12 × (1 − 2.4142 / 4) ≈ 4.8.
    const Case cases[] = {
        {0.0f, 0.0f, 0.25f, 40.0f, 12.0f},
        {1.0f, 1.0f, 0.25f, 40.0f * (1.0f + yScale / 1.25f / 4.0f), 12.0f * (1.0f - yScale / 4.0f)},
    };
    for (const Case& c : cases) {
        ClearTo(0);
        DrawPoint(c.x, c.y, 0.0f, c.size);
        const Bounds b = LitPixels(ReadBackBuffer(), width);
        const float side = 24.0f * c.size;  // 6 pixels
        EXPECT_EQ(b.right - b.left, int(side));
        EXPECT_EQ(b.bottom - b.top, int(side));
        EXPECT_EQ(b.count, int(side * side));
        // (left + right − 1) / 2 is the midpoint of the first and last lit columns. For example,
        // columns 37..42 give 39.5, within 0.5 of 40.
        EXPECT_NEAR((b.left + b.right - 1) / 2.0f, c.centreX, 0.5f);
        EXPECT_NEAR((b.top + b.bottom - 1) / 2.0f, c.centreY, 0.5f);
    }
}

TEST_F(SpriteTest, SpriteSpansTheWholeTexture) {
    const uint32_t quadrants[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    IDirect3DTexture8* texture = MakeFilledTexture(2, 2, [&](UINT x, UINT y) { return quadrants[y * 2 + x]; });
    device->SetTexture(0, texture);
    ClearTo(0);
    DrawPoint(0.0f, 0.0f, 0.0f, 0.5f);  // 12 pixels centred on (40, 12): pixels 34..45 x 6..17
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    // The corners show the four quadrants, so the sprite spans u and v from 0 to 1, left to right
    // and top to bottom.
    EXPECT_EQ(Pixel(pixels, 34, 6), 0xFF0000u);
    EXPECT_EQ(Pixel(pixels, 45, 6), 0x00FF00u);
    EXPECT_EQ(Pixel(pixels, 34, 17), 0x0000FFu);
    EXPECT_EQ(Pixel(pixels, 45, 17), 0xFFFFFFu);
    // The pixels just outside the 12-pixel square stay unlit.
    EXPECT_EQ(Pixel(pixels, 33, 6), 0u);
    EXPECT_EQ(Pixel(pixels, 46, 17), 0u);
    device->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(SpriteTest, SizeZeroAndPointsBehindTheEyeDrawNothing) {
    ClearTo(0);
    DrawPoint(0.0f, 0.0f, 0.0f, 0.0f);
    // z = -10 lies behind the eye at z = -4.
    DrawPoint(0.0f, 0.0f, -10.0f, 0.5f);
    EXPECT_EQ(LitPixels(ReadBackBuffer(), width).count, 0);
}

// The demo's per-frame path: vertex buffer, alpha from the vertex times the texture's.
TEST_F(SpriteTest, BufferedPointsBlendWithVertexAlpha) {
    // The texture is opaque white, so alpha and colour come only from the vertex.
    IDirect3DTexture8* texture = MakeFilledTexture(4, 4, [](UINT, UINT) { return 0xFFFFFFFFu; });
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(2 * sizeof(PointVertex), D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, 0x62,
                                         D3DPOOL_MANAGED, &buffer),
              D3D_OK);
    BYTE* data = nullptr;
    // An offset and size of 0 lock the whole buffer.
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    const PointVertex points[2] = {{-1, 0, 0, 0.25f, 0x80FF0000}, {1, 0, 0, 0.25f, 0xFF00FF00}};
    std::memcpy(data, points, sizeof points);
    buffer->Unlock();

    device->SetTexture(0, texture);
    // Alpha becomes the vertex alpha times the texture alpha, which is 0xFF.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetStreamSource(0, buffer, sizeof(PointVertex));
    ClearTo(0xFF000000);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_POINTLIST, 0, 2), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    const float xScale = 1.0f / std::tan(0.7853982f / 2.0f) / 1.25f;
    // xScale is 1.9314, so x = ±1 at depth 4 lands at 40 × (1 ± 0.4828), which rounds to columns
    // 21 and 59.
    const UINT left = UINT(std::lround(40.0f * (1.0f - xScale / 4.0f)));
    const UINT right = UINT(std::lround(40.0f * (1.0f + xScale / 4.0f)));
    // Red at alpha 0x80 over black: 255 × 128 / 255 = 0x80.
    EXPECT_EQ(Pixel(pixels, left, 12), 0x800000u);
    EXPECT_EQ(Pixel(pixels, right, 12), 0x00FF00u);

    EXPECT_EQ(device->DrawPrimitive(D3DPT_POINTLIST, 1, 2), D3DERR_INVALIDCALL);  // past the buffer's end
    // The stream is unbound before the buffer is released.
    device->SetStreamSource(0, nullptr, 0);
    device->SetTexture(0, nullptr);
    buffer->Release();
    texture->Release();
}

using TransformTest = DrawTest;

TEST_F(TransformTest, CullingFollowsWindingOnScreen) {
    SetDemoCamera(device);
    device->SetVertexShader(0x62);
    // Clockwise on screen: up-left, up-right, down.
    const Vertex62Triangle clockwise[3] = {
        {-1, 1, 0, 0, 0xFFFFFFFF}, {1, 1, 0, 0, 0xFFFFFFFF}, {0, -1, 0, 0, 0xFFFFFFFF}};
    // Swapping the last two vertices reverses the winding.
    const Vertex62Triangle counter[3] = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        DWORD cull;
        const Vertex62Triangle* triangle;
        bool drawn;
    };
    // D3DCULL_CCW removes counter-clockwise triangles, and D3DCULL_CW removes clockwise ones.
    const Case cases[] = {
        {D3DCULL_CCW, clockwise, true}, {D3DCULL_CCW, counter, false}, {D3DCULL_CW, clockwise, false},
        {D3DCULL_CW, counter, true},    {D3DCULL_NONE, counter, true},
    };
    for (const Case& c : cases) {
        device->SetRenderState(D3DRS_CULLMODE, c.cull);
        ClearTo(0);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.triangle, sizeof(Vertex62Triangle)), D3D_OK);
        EXPECT_EQ(LitPixels(ReadBackBuffer(), width).count > 0, c.drawn) << "cull " << c.cull;
    }
}

TEST_F(TransformTest, TrianglesThroughTheNearPlaneAreClipped) {
    SetDemoCamera(device);
    device->SetVertexShader(0x62);
    // From behind the eye to far in front: only the visible part is drawn.
    const Vertex62Triangle crossing[3] = {
        {-1, -0.2f, -10, 0, 0xFFFFFFFF}, {1, -0.2f, -10, 0, 0xFFFFFFFF}, {0, -0.2f, 20, 0, 0xFFFFFFFF}};
    ClearTo(0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, crossing, sizeof(Vertex62Triangle)), D3D_OK);
    const Bounds b = LitPixels(ReadBackBuffer(), width);
    EXPECT_GT(b.count, 0);
    // Row 12 is the middle of the 24-row target. The triangle lies at y = −0.2, below the eye, so
    // every visible part projects at or below it.
    EXPECT_GE(b.top, 12);  // below the horizon only
}

TEST_F(TransformTest, StripsAndFansCoverTheSameSquare) {
    // The strip spans 1.5 to 9.5, which holds pixel centres 2..9 on both axes.
    const ScreenVertex144 strip[4] = {{1.5f, 1.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {9.5f, 1.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {1.5f, 9.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {9.5f, 9.5f, 0, 1, 0xFFFFFFFF, 0, 0}};
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);  // the strip alternates order but keeps its winding
    device->SetVertexShader(0x144);
    ClearTo(0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex144)), D3D_OK);
    const Bounds b = LitPixels(ReadBackBuffer(), width);
    // That is 8 × 8 = 64 pixels, with left 2 and an exclusive bottom of 10.
    EXPECT_EQ(b.count, 64);
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.bottom, 10);
}

TEST_F(TransformTest, DrawCallsCheckTheirArguments) {
    const ScreenVertex144 v[3] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof v[0]), D3DERR_INVALIDCALL);  // no format set
    device->SetVertexShader(0x144);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nullptr, sizeof v[0]), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, 20), D3DERR_INVALIDCALL);  // stride < vertex
    // Line lists are refused.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, v, sizeof v[0]), D3DERR_INVALIDCALL);
    D3DCAPS8 caps;
    device->GetDeviceCaps(&caps);
    // A draw of one primitive above MaxPrimitiveCount is refused.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, caps.MaxPrimitiveCount + 1, v, sizeof v[0]),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // no stream

    IDirect3DVertexBuffer8* buffer = nullptr;
    // The buffer holds exactly three vertices.
    ASSERT_EQ(device->CreateVertexBuffer(3 * sizeof v[0], 0, 0x144, D3DPOOL_MANAGED, &buffer), D3D_OK);
    device->SetStreamSource(0, buffer, sizeof v[0]);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Starting at vertex 1 would need vertices 1..3, one past the end.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 1), D3DERR_INVALIDCALL);
    // A strip of two triangles needs four vertices.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
    // Drawing from user memory leaves stream 0 unbound.
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof v[0]), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
    // The count reaches 0 because the user-memory draw left nothing holding the buffer.
    EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(TransformTest, BlockCompressedTexturesAreSampled) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 1, D3DFMT_DXT1);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Colour 0 pure red, colour 1 pure blue; rows select indices 0, 1, 2, 3.
    const BYTE block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    // A 4x4 DXT1 level is a single 8-byte block, so this writes the whole level.
    std::memcpy(locked.pBits, block, 8);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    ClearTo(0);
    DrawQuad(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(pixels, 3, 1), 0x0000FFu);
    EXPECT_EQ(Pixel(pixels, 1, 2), 0xAA0055u);  // two thirds red, one third blue
    EXPECT_EQ(Pixel(pixels, 2, 3), 0x5500AAu);
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Full screen in 16 bits: clearing and drawing store 5-6-5 pixels.
TEST(SixteenBitTest, R5G6B5BackBuffer) {
    // There is no fixture here, so the test resets the state and releases its own objects.
    d3dtest::ResetAll();
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 8;
    // The zero-initialised parameters leave Windowed FALSE, which requests a full-screen device.
    p.BackBufferFormat = D3DFMT_R5G6B5;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetVertexShader(0x144);
    const ScreenVertex144 quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFF8000, 0, 0},
                                     {3.5f, -0.5f, 0, 1, 0xFFFF8000, 0, 0},
                                     {3.5f, 3.5f, 0, 1, 0xFFFF8000, 0, 0},
                                     {-0.5f, 3.5f, 0, 1, 0xFFFF8000, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof quad[0]), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint16_t* row0 = static_cast<const uint16_t*>(locked.pBits);
    // 16 pixels × 2 bytes gives 32, with no padding.
    EXPECT_EQ(locked.Pitch, 32);
    EXPECT_EQ(row0[0], 0xFC00u);   // 0xFF8000: red 31, green 32, blue 0
    EXPECT_EQ(row0[4], 0x001Fu);   // the cleared blue
    back->UnlockRect();
    back->Release();
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

// A floor receding from the camera: texture coordinates follow depth, not screen distance.
TEST_F(TransformTest, TexturesArePerspectiveCorrect) {
    SetDemoCamera(device);
    // Texel row y stores y in blue, so a pixel's value reads back the sampled v in texels.
    IDirect3DTexture8* texture = MakeFilledTexture(1, 64, [](UINT, UINT y) { return 0xFF000000u | y; });
    device->SetTexture(0, texture);
    struct FloorVertex {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    // A floor at y = −1 stretching from z = 0 to 60, with v running along z.
    const FloorVertex floor[4] = {{-50, -1, 0, 0xFFFFFFFF, 0, 0},
                                  {50, -1, 0, 0xFFFFFFFF, 1, 0},
                                  {50, -1, 60, 0xFFFFFFFF, 1, 1},
                                  {-50, -1, 60, 0xFFFFFFFF, 0, 1}};
    device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ClearTo(0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, floor, sizeof floor[0]), D3D_OK);
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    const float yScale = 1.0f / std::tan(0.7853982f / 2.0f);
    // The floor spans rows 12.5 (z = 60) to 19.2 (z = 0); an affine mapping would be far off in between.
    for (UINT row = 13; row <= 19; ++row) {
        // Screen row -> depth on the floor (y = -1, eye at z = -4) -> v = z / 60.
        const float ndcY = 1.0f - float(row) / 12.0f;
        // A floor point at view depth d projects to ndcY = −yScale / d, so d = −yScale / ndcY and
        // z = d − 4. For row 16: ndcY = −1/3, d ≈ 7.24, z ≈ 3.24, and 3.24 / 60 × 64 ≈ 3.46, so
        // the expected value is 3.
        const float depth = -yScale / ndcY - 4.0f;
        const int expected = int(depth / 60.0f * 64.0f);
        EXPECT_NEAR(int(Pixel(pixels, 40, row)), expected, 1) << "row " << row;
    }
    device->SetTexture(0, nullptr);
    texture->Release();
}

// Undefined numbers in vertices must not reach the rasteriser as coordinates.
TEST_F(TransformTest, NonFiniteVerticesAreSkippedSafely) {
    const float nan = std::nanf(""), inf = INFINITY;
    IDirect3DTexture8* texture = MakeFilledTexture(4, 4, [](UINT, UINT) { return 0xFFFFFFFFu; });
    device->SetTexture(0, texture);
    device->SetVertexShader(0x144);
    ClearTo(0);
    // The first triangle has a NaN x, the second an infinite rhw and y, and the third only
    // non-finite or huge texture coordinates.
    const ScreenVertex144 triangles[9] = {
        {nan, 1, 0, 1, 0xFFFFFFFF, 0, 0},   {10, 1, 0, 1, 0xFFFFFFFF, 1, 0},   {5, 10, 0, 1, 0xFFFFFFFF, 0, 1},
        {1, 1, 0, inf, 0xFFFFFFFF, 0, 0},   {10, 1, 0, 1, 0xFFFFFFFF, 1, 0},   {5, inf, 0, 1, 0xFFFFFFFF, 0, 1},
        {1, 1, 0, 1, 0xFFFFFFFF, nan, inf}, {10, 1, 0, 1, 0xFFFFFFFF, 1e30f, 0}, {5, 10, 0, 1, 0xFFFFFFFF, 0, -1e30f},
    };
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 3, triangles, sizeof triangles[0]), D3D_OK);
    const Bounds drawn = LitPixels(ReadBackBuffer(), width);
    EXPECT_GT(drawn.count, 0);     // the last one, whatever its texture coordinates
    // The third triangle spans y 1..10, so nothing lit below row 10 shows the infinite-y triangle
    // left no pixels.
    EXPECT_LE(drawn.bottom, 11);

    SetDemoCamera(device);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    device->SetVertexShader(0x62);
    // The three points have a NaN position, a NaN size and an infinite size.
    const PointVertex points[3] = {{nan, 0, 0, 0.5f, 0xFFFFFFFF}, {0, 0, 0, nan, 0xFFFFFFFF}, {0, 0, 0, inf, 0xFFFFFFFF}};
    ClearTo(0);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 3, points, sizeof points[0]), D3D_OK);
    // An infinite size is clamped to the largest point: it covers the whole viewport.
    EXPECT_EQ(LitPixels(ReadBackBuffer(), width).count, int(width * height));
    device->SetTexture(0, nullptr);
    texture->Release();
}
