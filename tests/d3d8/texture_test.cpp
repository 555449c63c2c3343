// Texture creation, memory layouts, level sizes and locks.
#include <cstdint>

#include "device_fixture.h"

using TextureTest = DeviceTest;

namespace {

// One expected layout: the level 0 pitch from LockRect and the Size from GetLevelDesc. Traced
// rows: A8R8G8B8 5x3 is 5×4 = 20 bytes per row and 60 in all. R8G8B8 5x2 is 15 bytes per row,
// rounded up to 16, so 32 in all. DXT1 5x5 rounds up to 2×2 blocks of 8 bytes, giving a pitch of
// 16 and a size of 32. DXT1 1x1 still takes one whole 8-byte block.
struct LayoutCase {
    D3DFORMAT format;
    UINT width, height;
    INT pitch;         // of level 0
    UINT size;         // bytes of level 0
};

// One row per layout class: rows padded to 4 bytes, YUV pairs, DXT blocks.
const LayoutCase LAYOUTS[] = {
    {D3DFMT_A8R8G8B8, 5, 3, 20, 60},    {D3DFMT_X8R8G8B8, 1, 1, 4, 4},     {D3DFMT_R8G8B8, 5, 2, 16, 32},
    {D3DFMT_R5G6B5, 3, 2, 8, 16},       {D3DFMT_A4R4G4B4, 2, 2, 4, 8},     {D3DFMT_A8P8, 3, 1, 8, 8},
    {D3DFMT_P8, 5, 2, 8, 16},           {D3DFMT_L8, 4, 4, 4, 16},          {D3DFMT_A8L8, 3, 3, 8, 24},
    {D3DFMT_A4L4, 1, 2, 4, 8},          {D3DFMT_V8U8, 2, 1, 4, 4},         {D3DFMT_L6V5U5, 3, 1, 8, 8},
    {D3DFMT_Q8W8V8U8, 2, 2, 8, 16},     {D3DFMT_V16U16, 3, 1, 12, 12},     {D3DFMT_W11V11U10, 1, 1, 4, 4},
    {D3DFMT_X8L8V8U8, 1, 1, 4, 4},      {D3DFMT_A8, 6, 1, 8, 8},           {D3DFMT_R3G3B2, 2, 1, 4, 4},
    {D3DFMT_A8R3G3B2, 2, 1, 4, 4},      {D3DFMT_X4R4G4B4, 1, 1, 4, 4},     {D3DFMT_X1R5G5B5, 2, 2, 4, 8},
    {D3DFMT_A1R5G5B5, 1, 1, 4, 4},      {D3DFMT_UYVY, 5, 2, 12, 24},       {D3DFMT_YUY2, 4, 1, 8, 8},
    {D3DFMT_DXT1, 8, 8, 16, 32},        {D3DFMT_DXT1, 5, 5, 16, 32},       {D3DFMT_DXT1, 1, 1, 8, 8},
    {D3DFMT_DXT2, 4, 4, 16, 16},        {D3DFMT_DXT3, 12, 4, 48, 48},      {D3DFMT_DXT4, 2, 6, 16, 32},
    {D3DFMT_DXT5, 8, 4, 32, 32},
};

}  // namespace

// Creates a one-level managed texture for each LAYOUTS row. Release must return 0 every time,
// which proves the desc and lock calls leave no extra reference.
TEST_F(TextureTest, EveryFormatHasItsExactLayout) {
    for (const LayoutCase& c : LAYOUTS) {
        // All rows share one test, so SCOPED_TRACE tags each failure with its format and size.
        SCOPED_TRACE(::testing::Message() << "format " << c.format << " " << c.width << "x" << c.height);
        IDirect3DTexture8* texture = MakeTexture(c.width, c.height, 1, c.format);
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, c.format);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
        EXPECT_EQ(desc.Size, c.size);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        D3DLOCKED_RECT locked;
        // The pitch is reported only by a lock, so level 0 is locked read-only and unlocked again
        // before the release.
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(locked.Pitch, c.pitch);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        EXPECT_EQ(texture->Release(), 0u);
    }
}

// With levels 0 the chain halves each dimension, stopping at 1, until both reach 1. 16x4 gives
// 16x4, 8x2, 4x1, 2x1 and 1x1, which is five levels. No DXT1 level is smaller than one 8-byte
// block, so 2x1 and 1x1 both take 8 bytes.
TEST_F(TextureTest, FullChainRunsDownToOneByOne) {
    IDirect3DTexture8* texture = MakeTexture(16, 4, 0, D3DFMT_DXT1);
    ASSERT_EQ(texture->GetLevelCount(), 5u);
    const UINT widths[] = {16, 8, 4, 2, 1};
    const UINT heights[] = {4, 2, 1, 1, 1};
    const UINT sizes[] = {32, 16, 8, 8, 8};
    for (UINT level = 0; level < 5; ++level) {
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, widths[level]);
        EXPECT_EQ(desc.Height, heights[level]);
        EXPECT_EQ(desc.Size, sizes[level]);
    }
    D3DSURFACE_DESC desc;
    // Index 5 is one past the last level and is refused.
    EXPECT_EQ(texture->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->Release(), 0u);

    // Halving with rounding down, 100 wide runs 100, 50, 25, 12, 6, 3, 1, which is seven levels.
    // The height runs 60, 30, 15, 7, 3, 1, 1, so the larger dimension sets the count.
    texture = MakeTexture(100, 60, 0, D3DFMT_X8R8G8B8);  // non-power-of-two chains exist too
    EXPECT_EQ(texture->GetLevelCount(), 7u);
    EXPECT_EQ(texture->Release(), 0u);
}

// Two levels can be locked at once. Level 0 reads back as zero before any write, and level 1
// begins no earlier than the end of level 0's four rows.
TEST_F(TextureTest, LevelsAreSeparateMemoryStartingZeroed) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 3, D3DFMT_A8R8G8B8);
    D3DLOCKED_RECT top, next;
    ASSERT_EQ(texture->LockRect(0, &top, nullptr, 0), D3D_OK);
    ASSERT_EQ(texture->LockRect(1, &next, nullptr, 0), D3D_OK);
    const BYTE* topBytes = static_cast<BYTE*>(top.pBits);
    // The loop checks 4 rows of 4 pixels at 4 bytes each, as 64 contiguous bytes; the failing
    // index goes into the message.
    for (int i = 0; i < 4 * 16; ++i) ASSERT_EQ(topBytes[i], 0) << i;
    // Level 1 lies past level 0's last row.
    EXPECT_GE(static_cast<BYTE*>(next.pBits), topBytes + 4 * top.Pitch);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

// A sub-rectangle lock keeps the whole-surface pitch and returns a pointer offset to the
// rectangle's top-left corner. Block formats point at the 4x4 block that holds that corner.
TEST_F(TextureTest, LockRectanglePointsAtItsFirstPixelOrBlock) {
    struct Case {
        D3DFORMAT format;
        RECT rect;
        int offset;  // from the surface's first byte, with the pitch of the case's 16x16 surface
    };
    // On 16-wide surfaces: A8R8G8B8 has pitch 64, so (3,2) lies at 2×64 + 3×4. R8G8B8 has pitch
    // 48, so (1,1) lies at 48 + 3. For YUY2, pixel 3 belongs to the pair that starts at pixel 2, 4
    // bytes in. DXT1 block rows take 4×8 = 32 bytes, so (4,8) is block column 1 of block row 2.
    // DXT5 block rows take 64 bytes, so (8,4) is block column 2 of block row 1.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {3, 2, 5, 4}, 2 * 64 + 3 * 4},
        {D3DFMT_R8G8B8, {1, 1, 2, 2}, 48 + 3},
        {D3DFMT_L8, {5, 0, 16, 16}, 5},
        {D3DFMT_YUY2, {3, 1, 4, 2}, 32 + 4},     // the pair holding pixel 3
        {D3DFMT_DXT1, {4, 8, 8, 12}, 2 * 32 + 8},   // block (1, 2)
        {D3DFMT_DXT5, {8, 4, 16, 8}, 64 + 2 * 16},  // block (2, 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << c.format);
        IDirect3DTexture8* texture = MakeTexture(16, 16, 1, c.format);
        IDirect3DSurface8* surface = nullptr;
        ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
        D3DLOCKED_RECT whole, part;
        // The whole-surface lock only finds the base address. A level cannot be locked twice at
        // once, so it must be unlocked before the partial lock.
        ASSERT_EQ(surface->LockRect(&whole, nullptr, 0), D3D_OK);
        ASSERT_EQ(surface->UnlockRect(), D3D_OK);
        ASSERT_EQ(surface->LockRect(&part, &c.rect, 0), D3D_OK);
        EXPECT_EQ(part.Pitch, whole.Pitch);
        EXPECT_EQ(static_cast<BYTE*>(part.pBits) - static_cast<BYTE*>(whole.pBits), c.offset);
        EXPECT_EQ(surface->UnlockRect(), D3D_OK);
        surface->Release();
        texture->Release();
    }
}

TEST_F(TextureTest, LockRulesAreEnforced) {
    IDirect3DTexture8* texture = MakeTexture(8, 8, 2, D3DFMT_A8R8G8B8);
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    D3DLOCKED_RECT locked;
    // In order these are a negative left, a right past width 8, a left greater than its right, a
    // top greater than its bottom, and a bottom past height 8.
    const RECT outside[] = {{-1, 0, 2, 2}, {0, 0, 9, 1}, {3, 0, 2, 1}, {0, 5, 1, 4}, {0, 0, 1, 9}};
    for (const RECT& r : outside) EXPECT_EQ(surface->LockRect(&locked, &r, 0), D3DERR_INVALIDCALL);
    // An empty rectangle at corner 8,8 is accepted, so an edge equal to the size counts as in
    // range.
    const RECT empty{8, 8, 8, 8};
    ASSERT_EQ(surface->LockRect(&locked, &empty, 0), D3D_OK);
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);

    // While level 0 is locked through the surface, any second lock of that level fails, whether
    // through the texture or the surface and even read-only; level 1 can still be locked.
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    // The texture and its surface share one lock per level.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    // Unlocking level 0 through the texture also ends the surface's lock, so the surface then has
    // nothing to unlock.
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(surface->UnlockRect(), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
    // The texture has 2 levels, so index 2 is refused. A null output pointer is refused as well.
    EXPECT_EQ(texture->LockRect(2, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface->LockRect(nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    surface->Release();
    texture->Release();
}

// A default-pool texture with no usage flags refuses to lock. A DYNAMIC default-pool texture
// locks, and so does a system-memory texture.
TEST_F(TextureTest, OnlyDynamicDefaultPoolTexturesLock) {
    D3DLOCKED_RECT locked;
    IDirect3DTexture8* plain = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    EXPECT_EQ(plain->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    plain->Release();
    IDirect3DTexture8* dynamic = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic), D3D_OK);
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, 0), D3D_OK);
    dynamic->UnlockRect(0);
    dynamic->Release();
    IDirect3DTexture8* system = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(system->LockRect(0, &locked, nullptr, 0), D3D_OK);
    system->UnlockRect(0);
    system->Release();
}

// Every case must fail with D3DERR_INVALIDCALL and also null the output. The pointer starts as 1,
// so a failure that leaves it untouched is caught.
TEST_F(TextureTest, BadRequestsAreRefused) {
    struct Case {
        UINT w, h, levels;
        DWORD usage;
        D3DFORMAT format;
        DWORD pool;
    };
    // Refused requests: zero sizes, 4 levels where the chain has 3, a depth format, an unknown
    // format, pool value 3, render-target or dynamic usage in the wrong pool, a width of 8192, and
    // all-ones sizes whose byte count overflows 32 bits.
    const Case cases[] = {
        {0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {4, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},  // a 4x4 chain has 3 levels
        {4, 4, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED},
        {4, 4, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED},
        {4, 4, 1, 0, D3DFMT_A8R8G8B8, 3},
        {4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {8192, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
    };
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
        EXPECT_EQ(device->CreateTexture(c.w, c.h, c.levels, c.usage, c.format, D3DPOOL(c.pool), &texture),
                  D3DERR_INVALIDCALL)
            << c.w << "x" << c.h << " format " << c.format;
        EXPECT_EQ(texture, nullptr);
    }
    // A null output pointer is refused even for an otherwise valid request.
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr), D3DERR_INVALIDCALL);
}

// Buffer locks nest, so two Locks need two Unlocks and a third Unlock fails. Size 0 locks from
// offset 0 to the end, and a ranged lock returns the same base plus its offset.
TEST_F(TextureTest, VertexBufferLocksTheWholeBuffer) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(100, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, 0x62, D3DPOOL_MANAGED, &buffer),
              D3D_OK);
    D3DVERTEXBUFFER_DESC desc;
    ASSERT_EQ(buffer->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 100u);
    EXPECT_EQ(desc.FVF, 0x62u);
    BYTE* whole = nullptr;
    BYTE* part = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &whole, 0), D3D_OK);
    ASSERT_EQ(buffer->Lock(20, 20, &part, 0), D3D_OK);
    EXPECT_EQ(part, whole + 20);
    // Offset 90 plus 20 bytes runs past the 100-byte end and is refused. It does not count as a
    // lock: only two Unlocks succeed afterwards.
    EXPECT_EQ(buffer->Lock(90, 20, &part, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3D_OK);
    EXPECT_EQ(buffer->Unlock(), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Release(), 0u);

    // A zero size is refused. The two calls after it are refused for a size below one vertex and
    // for an FVF value of 0x1.
    EXPECT_EQ(device->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &buffer), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->CreateVertexBuffer(10, 0, 0x62, D3DPOOL_MANAGED, &buffer), D3DERR_INVALIDCALL);  // < one vertex
    EXPECT_EQ(device->CreateVertexBuffer(100, 0, 0x1, D3DPOOL_MANAGED, &buffer), D3DERR_INVALIDCALL);
}
