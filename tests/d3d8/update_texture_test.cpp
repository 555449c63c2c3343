// UpdateTexture: system memory into the default pool, level by level.
#include <vector>

#include "device_fixture.h"

using UpdateTextureTest = DeviceTest;

namespace {

// Locks each level and writes byte i of level L as seed + 31×L + i, wrapping at 256, so every
// level holds its own position-dependent pattern. With seed 7, level 1 starts 38, 39, 40.
void FillLevels(IDirect3DTexture8* texture, BYTE seed) {
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        BYTE* bytes = static_cast<BYTE*>(locked.pBits);
        for (UINT i = 0; i < desc.Size; ++i) bytes[i] = BYTE(seed + level * 31 + i);
        texture->UnlockRect(level);
    }
}

}  // namespace

// An 8x4 DXT3 chain has 4 levels: 8x4, 4x2, 2x1 and 1x1. The default-pool target cannot be locked,
// so its bytes are read through d3dtest::PeekTextureLevel and compared with the staging level,
// Size bytes per level.
TEST_F(UpdateTextureTest, CopiesEveryLevelIntoTheDefaultPool) {
    IDirect3DTexture8* staging = MakeTexture(8, 4, 0, D3DFMT_DXT3, D3DPOOL_SYSTEMMEM);
    IDirect3DTexture8* target = MakeTexture(8, 4, 0, D3DFMT_DXT3, D3DPOOL_DEFAULT);
    FillLevels(staging, 7);
    ASSERT_EQ(device->UpdateTexture(staging, target), D3D_OK);
    for (UINT level = 0; level < 4; ++level) {
        D3DSURFACE_DESC desc;
        target->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT from, to;
        staging->LockRect(level, &from, nullptr, D3DLOCK_READONLY);
        ASSERT_EQ(d3dtest::PeekTextureLevel(target, level, &to), D3D_OK);
        EXPECT_EQ(std::vector<BYTE>(static_cast<BYTE*>(from.pBits), static_cast<BYTE*>(from.pBits) + desc.Size),
                  std::vector<BYTE>(static_cast<BYTE*>(to.pBits), static_cast<BYTE*>(to.pBits) + desc.Size))
            << "level " << level;
        staging->UnlockRect(level);
    }
    staging->Release();
    target->Release();
}

// UpdateTexture refuses a managed destination, a format mismatch, a level-count mismatch and a
// null source. After FailCall makes the next update return E_FAIL, the identical call that follows
// succeeds.
TEST_F(UpdateTextureTest, RefusesMismatchedTextures) {
    IDirect3DTexture8* staging = MakeTexture(8, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    IDirect3DTexture8* managed = MakeTexture(8, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    IDirect3DTexture8* otherFormat = MakeTexture(8, 8, 1, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT);
    IDirect3DTexture8* moreLevels = MakeTexture(8, 8, 2, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    IDirect3DTexture8* good = MakeTexture(8, 8, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    EXPECT_EQ(device->UpdateTexture(staging, managed), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->UpdateTexture(staging, otherFormat), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->UpdateTexture(staging, moreLevels), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->UpdateTexture(nullptr, good), D3DERR_INVALIDCALL);
    d3dtest::FailCall(d3dtest::Fault::UpdateTexture, E_FAIL);
    EXPECT_EQ(device->UpdateTexture(staging, good), E_FAIL);
    EXPECT_EQ(device->UpdateTexture(staging, good), D3D_OK);
    for (IDirect3DTexture8* t : {staging, managed, otherFormat, moreLevels, good}) t->Release();
}
