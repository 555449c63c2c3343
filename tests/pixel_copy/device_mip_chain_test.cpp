// BuildMipChain on the software device's textures: the same levels as over
// plain memory, every surface released, device failures passed on.
#include <gtest/gtest.h>

#include <random>

#include "../d3d8/device_fixture.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/mip_chain.h"
#include "memory_surface.h"

using namespace testing_memory;

namespace {

// Fixture whose helpers copy memory images into device textures and compare their mip levels.
class DeviceMipChain : public DeviceTest {
protected:
    // Copies level 0 of `memory` into level 0 of `texture`, row by row.
    void Upload(IDirect3DTexture8* texture, MemoryTexture& memory) {
        MemorySurface& top = memory.Level(0);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
        // PackedRowBytes is the tight row size. The locked pitch may be wider, so each row is
        // copied on its own at locked.Pitch.
        const UINT rowBytes = PackedRowBytes(top.format, top.width);
        for (UINT y = 0; y < top.height; ++y)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, top.At(0, y), rowBytes);
        texture->UnlockRect(0);
    }

    void ExpectSameLevels(IDirect3DTexture8* texture, MemoryTexture& memory) {
        // Level 0 was uploaded identically, so the comparison starts at level 1. Only rowBytes of
        // each row are compared, which leaves out any padding in the device pitch.
        for (UINT level = 1; level < memory.GetLevelCount(); ++level) {
            MemorySurface& expected = memory.Level(level);
            D3DLOCKED_RECT locked;
            ASSERT_EQ(D3D_OK, texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY));
            const UINT rowBytes = PackedRowBytes(expected.format, expected.width);
            for (UINT y = 0; y < expected.height; ++y)
                EXPECT_EQ(0, std::memcmp(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, expected.At(0, y), rowBytes))
                    << "level " << level << " row " << y;
            texture->UnlockRect(level);
        }
    }
};

TEST_F(DeviceMipChain, LevelsMatchThoseMadeOverMemory) {
    const struct {
        D3DFORMAT format;
        DWORD filter;
    } rows[] = {{D3DFMT_A8R8G8B8, USE_DEFAULT}, {D3DFMT_A8R8G8B8, FILTER_TRIANGLE}, {D3DFMT_R5G6B5, FILTER_BOX | FILTER_DITHER},
                {D3DFMT_V8U8, USE_DEFAULT}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.format << " filter " << row.filter);
        // A 16x8 base with 5 levels gives 16x8, 8x4, 4x2, 2x1 and 1x1.
        MemoryTexture memory(row.format, 16, 8, 5);
        // Seeding with the format makes each format's data the same on every run.
        std::mt19937 random(row.format);
        for (BYTE& b : memory.Level(0).bytes) b = BYTE(random() & 0x7F);  // positive signed values survive re-encoding
        IDirect3DTexture8* texture = MakeTexture(16, 8, 5, row.format);
        ASSERT_NE(nullptr, texture);
        Upload(texture, memory);
        // The chain built over memory is the reference the device texture must match byte for
        // byte.
        ASSERT_EQ(S_OK, BuildMipChain(&memory, nullptr, 0, row.filter));
        ASSERT_EQ(S_OK, BuildMipChain(texture, nullptr, 0, row.filter));
        ExpectSameLevels(texture, memory);
        texture->Release();
    }
}

TEST_F(DeviceMipChain, DeviceFailuresArePassedOn) {
    IDirect3DTexture8* texture = MakeTexture(8, 8, 4, D3DFMT_A8R8G8B8);
    ASSERT_NE(nullptr, texture);
    // This arranges for a GetSurfaceLevel call to fail with E_OUTOFMEMORY. BuildMipChain must
    // return that code rather than a generic failure.
    d3dtest::FailCall(d3dtest::Fault::GetSurfaceLevel, E_OUTOFMEMORY, 2);
    EXPECT_EQ(E_OUTOFMEMORY, BuildMipChain(texture, nullptr, 0, FILTER_BOX));
    d3dtest::FailCall(d3dtest::Fault::LockRect, D3DERR_INVALIDCALL, 1);
    EXPECT_EQ(D3DERR_INVALIDCALL, BuildMipChain(texture, nullptr, 0, FILTER_TRIANGLE));
    // Once the faults are cleared, the same texture builds with S_OK, so the failed runs left it
    // usable.
    d3dtest::ClearFaults();
    EXPECT_EQ(S_OK, BuildMipChain(texture, nullptr, 0, FILTER_TRIANGLE));
    texture->Release();
}

}  // namespace
