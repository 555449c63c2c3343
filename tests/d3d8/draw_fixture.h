// Drawing helpers: pre-transformed quads, textures filled by a function, and
// back-buffer read-back.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "device_fixture.h"

// Pre-transformed vertex: a screen position with rhw, a colour and one texture coordinate pair,
// matching the vertex format 0x144 that DrawQuad sets.
struct ScreenVertex144 {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

class DrawTest : public DeviceTest {
protected:
    void SetUp() override {
        // The size must be set before DeviceTest::SetUp, since that is where the device is
        // created.
        width = 80;
        height = 24;
        DeviceTest::SetUp();
        // Culling is off, so quads draw whatever their winding, and lighting is off so vertex
        // colours pass through unchanged.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }

    void ClearTo(D3DCOLOR colour) { ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0), D3D_OK); }

    // A rectangle as a fan of two triangles, with texture coordinates 0..1.
    void DrawQuad(float left, float top, float right, float bottom, D3DCOLOR colour) {
        // The corners go left-top, right-top, right-bottom, left-bottom, and u and v run from 0 to
        // 1 across the quad.
        const ScreenVertex144 quad[4] = {{left, top, 0, 1, colour, 0, 0},
                                         {right, top, 0, 1, colour, 1, 0},
                                         {right, bottom, 0, 1, colour, 1, 1},
                                         {left, bottom, 0, 1, colour, 0, 1}};
        ASSERT_EQ(device->SetVertexShader(0x144), D3D_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex144)), D3D_OK);
    }

    IDirect3DTexture8* MakeFilledTexture(UINT w, UINT h, const std::function<uint32_t(UINT, UINT)>& texel) {
        // A single A8R8G8B8 level, so each texel is one 32-bit word at byte x * 4 of its row.
        IDirect3DTexture8* texture = MakeTexture(w, h, 1, D3DFMT_A8R8G8B8);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x) {
                const uint32_t value = texel(x, y);
                // Rows are stepped by Pitch, which can be larger than w * 4.
                std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch + x * 4, &value, 4);
            }
        texture->UnlockRect(0);
        return texture;
    }

    // The whole back buffer as 0xAARRGGBB (X8R8G8B8 reads with its stored top byte).
    std::vector<uint32_t> ReadBackBuffer() {
        IDirect3DSurface8* back = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<uint32_t> pixels(width * height);
        for (UINT y = 0; y < height; ++y)
            std::memcpy(&pixels[y * width], static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, width * 4);
        back->UnlockRect();
        back->Release();
        return pixels;
    }

    // Masks off the top byte, leaving only the RGB value.
    uint32_t Pixel(const std::vector<uint32_t>& pixels, UINT x, UINT y) { return pixels[y * width + x] & 0xFFFFFF; }
};
