// A windowed software device without a window, and a check that every
// object the test made is gone at the end.
#pragma once

#include <gtest/gtest.h>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_testing.h"

// Each test gets a fresh Direct3D object and a windowed device of width x height. Derived fixtures
// change those two fields before calling this SetUp.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        d3dtest::ResetAll();
        // The baseline is taken after the reset, so TearDown can confirm the test freed every
        // object it made.
        liveBefore_ = d3dtest::LiveObjects();
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        device = CreateDevice(d3d, width, height);
        ASSERT_NE(device, nullptr);
    }

    void TearDown() override {
        if (device) {
            // Release must return 0; any reference the test still held would leave a higher count.
            EXPECT_EQ(device->Release(), 0u);
        }
        if (d3d) {
            EXPECT_EQ(d3d->Release(), 0u);
        }
        EXPECT_EQ(d3dtest::LiveObjects(), liveBefore_);
        d3dtest::ResetAll();
    }

    static D3DPRESENT_PARAMETERS WindowedParameters(UINT w, UINT h) {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = w;
        p.BackBufferHeight = h;
        // In windowed mode, D3DFMT_UNKNOWN asks for the display's current format.
        p.BackBufferFormat = D3DFMT_UNKNOWN;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        return p;
    }

    static IDirect3DDevice8* CreateDevice(IDirect3D8* d3d, UINT w, UINT h) {
        D3DPRESENT_PARAMETERS p = WindowedParameters(w, h);
        IDirect3DDevice8* created = nullptr;
        // The result code is ignored here; SetUp asserts on the returned pointer instead.
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                          &created);
        return created;
    }

    IDirect3DTexture8* MakeTexture(UINT w, UINT h, UINT levels, D3DFORMAT format,
                                   D3DPOOL pool = D3DPOOL_MANAGED) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device->CreateTexture(w, h, levels, 0, format, pool, &texture), D3D_OK);
        return texture;
    }

    // Defaults; DrawTest replaces them with 80x24 before the device is created.
    UINT width = 64;
    UINT height = 32;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;

private:
    long liveBefore_ = 0;
};
