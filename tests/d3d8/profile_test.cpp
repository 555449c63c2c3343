// Device creation, the Direct3D object's answers, profiles and injected faults.
#include "device_fixture.h"

using ProfileTest = DeviceTest;

// Only D3D_SDK_VERSION is accepted, so 121 yields null. An armed Direct3DCreate fault makes the
// next call return null and then disarms, so the call after it succeeds. The live count rises by
// one and falls back on release.
TEST(Direct3DCreateTest, OnlyVersion120AndNotWhenFailed) {
    d3dtest::ResetAll();
    const long before = d3dtest::LiveObjects();
    EXPECT_EQ(Direct3DCreate8(121), nullptr);
    d3dtest::FailCall(d3dtest::Fault::Direct3DCreate, E_FAIL);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);  // each arming fires once
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3dtest::LiveObjects(), before + 1);
    EXPECT_EQ(d3d->Release(), 0u);
    EXPECT_EQ(d3dtest::LiveObjects(), before);
}

TEST_F(ProfileTest, DefaultProfileAnswers) {
    D3DDISPLAYMODE mode;
    // The default profile has one adapter with an X8R8G8B8 desktop, so adapter index 1 is invalid.
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);

    // Full-screen checks pass only for 16-bit formats whose display and back-buffer formats match.
    // X8R8G8B8 and the mixed R5G6B5/X1R5G5B5 pair are refused.
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, FALSE), D3D_OK);
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3D_OK);
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, FALSE), D3D_OK);

    const D3DFORMAT sampled[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                 D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2,
                                 D3DFMT_A8, D3DFMT_A8R3G3B2, D3DFMT_L8, D3DFMT_A8L8, D3DFMT_A4L4,
                                 D3DFMT_DXT1, D3DFMT_DXT5};
    // Every listed format must be usable as a plain texture. The failing format's value is printed
    // with the error.
    for (D3DFORMAT f : sampled)
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, 0, D3DRTYPE_TEXTURE, f), D3D_OK) << f;
    const D3DFORMAT notSampled[] = {D3DFMT_P8, D3DFMT_A8P8, D3DFMT_V8U8, D3DFMT_Q8W8V8U8, D3DFMT_UYVY, D3DFMT_D16};
    // Palettized, bump-map, YUV and depth formats are reported as not available for textures.
    for (D3DFORMAT f : notSampled)
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, 0, D3DRTYPE_TEXTURE, f),
                  D3DERR_NOTAVAILABLE)
            << f;
    // Render-target usage is refused even for a format that passes as a plain texture.
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                     D3DFMT_A8R8G8B8),
              D3DERR_NOTAVAILABLE);

    D3DCAPS8 caps;
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    // The default caps place no power-of-two or square-only limit on textures, support mipmaps,
    // and allow source-alpha/inverse-source-alpha blending.
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
    EXPECT_NE(caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP, 0u);
    EXPECT_NE(caps.SrcBlendCaps & D3DPBLENDCAPS_SRCALPHA, 0u);
    EXPECT_NE(caps.DestBlendCaps & D3DPBLENDCAPS_INVSRCALPHA, 0u);

    D3DDEVICE_CREATION_PARAMETERS creation;
    // The creation parameters must report a HAL device with software vertex processing only.
    ASSERT_EQ(device->GetCreationParameters(&creation), D3D_OK);
    EXPECT_EQ(creation.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(creation.BehaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

// The profile is changed to square power-of-two textures up to 256 wide, no mipmaps, A8R8G8B8 as
// the only texture format and X1R5G5B5 as the only full-screen format.
TEST_F(ProfileTest, InstalledProfileShapesLaterDevices) {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    profile.caps.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY;
    profile.caps.TextureCaps &= ~D3DPTEXTURECAPS_MIPMAP;
    profile.caps.MaxTextureWidth = 256;
    profile.textureFormats = {D3DFMT_A8R8G8B8};
    profile.fullScreenFormats = {D3DFMT_X1R5G5B5};
    d3dtest::InstallProfile(profile);

    // Installing the profile changes the answers of the Direct3D object that already exists, not
    // just of devices created later.
    EXPECT_NE(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8),
              D3D_OK);
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE), D3D_OK);
    IDirect3DDevice8* limited = CreateDevice(d3d, 32, 32);
    ASSERT_NE(limited, nullptr);
    IDirect3DTexture8* texture = nullptr;
    // Each call breaks one rule: 64x32 is not square, 48x48 is not a power of two, 512 exceeds the
    // 256 limit, and 2 levels needs mipmaps.
    EXPECT_EQ(limited->CreateTexture(64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(limited->CreateTexture(48, 48, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(limited->CreateTexture(512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(limited->CreateTexture(64, 64, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    // Asking for 0 levels is accepted and gives a single level, because the profile has no mipmap
    // cap.
    ASSERT_EQ(limited->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 1u);  // no mipmaps on this device
    texture->Release();
    EXPECT_EQ(limited->Release(), 0u);
}

TEST_F(ProfileTest, AspectRatioLimit) {
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    // Limits the ratio of the longer side to the shorter side to 4.
    profile.caps.MaxTextureAspectRatio = 4;
    d3dtest::InstallProfile(profile);
    IDirect3DDevice8* limited = CreateDevice(d3d, 32, 32);
    IDirect3DTexture8* texture = nullptr;
    // 64x8 has a ratio of 8 and fails. 9x36 is exactly 4 and passes, and 9x37 is just over 4 and
    // fails.
    EXPECT_EQ(limited->CreateTexture(64, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(limited->CreateTexture(9, 36, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
    texture->Release();
    EXPECT_EQ(limited->CreateTexture(9, 37, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    limited->Release();
}

TEST_F(ProfileTest, FaultsFireOnTheChosenCallOnce) {
    // With a count of 1, the first CreateTexture succeeds, the second fails with E_OUTOFMEMORY,
    // and the third succeeds again.
    d3dtest::FailCall(d3dtest::Fault::CreateTexture, E_OUTOFMEMORY, 1);
    IDirect3DTexture8* first = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8);
    // A non-null value proves that the failed call writes null to the out pointer.
    IDirect3DTexture8* second = reinterpret_cast<IDirect3DTexture8*>(1);
    EXPECT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &second), E_OUTOFMEMORY);
    EXPECT_EQ(second, nullptr);
    IDirect3DTexture8* third = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8);

    // Without a count, the fault fires on the very next matching call.
    d3dtest::FailCall(d3dtest::Fault::GetSurfaceLevel, D3DERR_INVALIDCALL);
    IDirect3DSurface8* surface = reinterpret_cast<IDirect3DSurface8*>(1);
    EXPECT_EQ(first->GetSurfaceLevel(0, &surface), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface, nullptr);

    d3dtest::FailCall(d3dtest::Fault::LockRect, E_FAIL);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(first->LockRect(0, &locked, nullptr, 0), E_FAIL);
    EXPECT_EQ(first->LockRect(0, &locked, nullptr, 0), D3D_OK);  // not left locked by the failure
    first->UnlockRect(0);

    d3dtest::FailCall(d3dtest::Fault::CreateVertexBuffer, E_OUTOFMEMORY);
    IDirect3DVertexBuffer8* buffer = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(100, 0, 0x62, D3DPOOL_MANAGED, &buffer), E_OUTOFMEMORY);
    // The fault fired once, so an identical retry succeeds.
    ASSERT_EQ(device->CreateVertexBuffer(100, 0, 0x62, D3DPOOL_MANAGED, &buffer), D3D_OK);
    d3dtest::FailCall(d3dtest::Fault::VertexBufferLock, E_FAIL);
    BYTE* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), E_FAIL);

    d3dtest::FailCall(d3dtest::Fault::DrawPrimitive, E_FAIL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_POINTLIST, 0, 1), E_FAIL);

    d3dtest::FailCall(d3dtest::Fault::GetAdapterDisplayMode, E_FAIL);
    D3DDISPLAYMODE mode;
    EXPECT_EQ(d3d->GetAdapterDisplayMode(0, &mode), E_FAIL);

    d3dtest::FailCall(d3dtest::Fault::CreateDevice, D3DERR_NOTAVAILABLE);
    // Even an armed CreateDevice fault must clear the out pointer, not leave the value that was
    // there before.
    D3DPRESENT_PARAMETERS p = WindowedParameters(8, 8);
    IDirect3DDevice8* other = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &other),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(other, nullptr);

    buffer->Release();
    first->Release();
    third->Release();
}

TEST_F(ProfileTest, CreateDeviceChecksItsParameters) {
    IDirect3DDevice8* created = nullptr;
    // With a null window and a zero size, the missing values are filled in by CreateDevice.
    D3DPRESENT_PARAMETERS p = WindowedParameters(0, 0);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &created),
              D3D_OK);
    // Windowed without a known client area: 640x480 in the desktop format.
    EXPECT_EQ(p.BackBufferWidth, 640u);
    EXPECT_EQ(p.BackBufferHeight, 480u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    created->Release();

    // A full-screen device with an R5G6B5 back buffer: the back buffer gets the requested size and
    // format, and the device's display mode takes that format too.
    D3DPRESENT_PARAMETERS full = WindowedParameters(320, 240);
    full.Windowed = FALSE;
    full.BackBufferFormat = D3DFMT_R5G6B5;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &full, &created),
              D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(created->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(desc.Width, 320u);
    EXPECT_EQ(desc.Height, 240u);
    D3DDISPLAYMODE mode;
    created->GetDisplayMode(&mode);
    EXPECT_EQ(mode.Format, D3DFMT_R5G6B5);
    EXPECT_EQ(created->Release(), 1u);  // the back buffer holds the device
    EXPECT_EQ(back->Release(), 0u);

    // Each row must be rejected. The rows are: an adapter that does not exist; no
    // vertex-processing flag; both software and hardware flags; a full-screen X8R8G8B8 format,
    // which the default profile refuses; and a DXT1 back buffer.
    struct Bad {
        UINT adapter;
        DWORD flags;
        BOOL windowed;
        D3DFORMAT format;
    };
    const Bad bad[] = {
        {1, D3DCREATE_SOFTWARE_VERTEXPROCESSING, TRUE, D3DFMT_UNKNOWN},
        {0, 0, TRUE, D3DFMT_UNKNOWN},
        {0, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING, TRUE, D3DFMT_UNKNOWN},
        {0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, FALSE, D3DFMT_X8R8G8B8},
        {0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, TRUE, D3DFMT_DXT1},
    };
    for (const Bad& b : bad) {
        D3DPRESENT_PARAMETERS q = WindowedParameters(64, 64);
        q.Windowed = b.windowed;
        q.BackBufferFormat = b.format;
        // The non-null value is reset on every row, so each failure must clear it on its own.
        created = reinterpret_cast<IDirect3DDevice8*>(1);
        EXPECT_EQ(d3d->CreateDevice(b.adapter, D3DDEVTYPE_HAL, nullptr, b.flags, &q, &created), D3DERR_INVALIDCALL);
        EXPECT_EQ(created, nullptr);
    }
    // Null present parameters are rejected before anything else is done.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr, &created),
              D3DERR_INVALIDCALL);
}
