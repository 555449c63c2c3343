// The software device of the device tests with a 256 x 128 back buffer,
// cleared to black, and read-back of what was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/d3d8/device_fixture.h"

class TextDeviceTest : public DeviceTest {
protected:
    // Set in the constructor because gtest constructs the fixture before calling SetUp. The size
    // is therefore already in place for DeviceTest::SetUp and for later reads such as LitPixels.
    TextDeviceTest() {
        width = 256;
        height = 128;
    }

    void SetUp() override {
        DeviceTest::SetUp();
        // Skips the clear when no device was created.
        if (device) ClearScreen();
    }

    // Clears to opaque black, so any pixel with a nonzero RGB afterwards was drawn by the test.
    void ClearScreen() { device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0); }

    // Back-buffer pixels as 0x00RRGGBB, row by row.
    std::vector<uint32_t> Screen() {
        std::vector<uint32_t> pixels;
        IDirect3DSurface8* surface = nullptr;
        if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return pixels;
        D3DSURFACE_DESC desc;
        surface->GetDesc(&desc);
        D3DLOCKED_RECT locked;
        // Only X8R8G8B8 is read; any other format yields an empty vector. Each pixel is masked to
        // its low 24 bits, so the unused top byte never makes a pixel count as lit.
        if (desc.Format == D3DFMT_X8R8G8B8 && SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels.resize((size_t)desc.Width * desc.Height);
            for (UINT y = 0; y < desc.Height; ++y) {
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
                for (UINT x = 0; x < desc.Width; ++x) pixels[(size_t)y * desc.Width + x] = row[x] & 0x00FFFFFFu;
            }
            surface->UnlockRect();
        }
        surface->Release();
        return pixels;
    }

    // Lit back-buffer pixels inside / outside a rectangle.
    int LitPixels(const RECT& r, bool inside) {
        std::vector<uint32_t> pixels = Screen();
        // A size mismatch is recorded as a failure, but counting still runs over whatever was
        // read. An empty read therefore counts zero.
        EXPECT_EQ(pixels.size(), (size_t)width * height) << "an X8R8G8B8 back buffer of the requested size";
        int count = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Index i maps to column i % width and row i / width. For example, i = 300 with width
            // 256 is (44, 1).
            LONG x = (LONG)(i % width), y = (LONG)(i / width);
            bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (in == inside && pixels[i] != 0) ++count;
        }
        return count;
    }
};
