// Reference counts, object lifetimes and the live-object count.
#include "device_fixture.h"

using LifetimeTest = DeviceTest;

// The fixture's device starts with one reference, so AddRef must return 2 and Release must bring
// it back to 1. GetDirect3D and QueryInterface each add a reference that the caller has to release
// to get back to that count.
TEST_F(LifetimeTest, DeviceAndDirect3DCountsAreExact) {
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);

    IDirect3D8* owner = nullptr;
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    EXPECT_EQ(owner, d3d);
    // The device holds one reference, GetDirect3D added another.
    EXPECT_EQ(owner->Release(), 2u);

    void* unknown = nullptr;
    ASSERT_EQ(device->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<void*>(device));
    // QueryInterface for IUnknown returned the device itself with one added reference, so this
    // Release returns the count to the fixture's single reference.
    EXPECT_EQ(device->Release(), 1u);
    // Any GUID other than IUnknown must fail with E_NOINTERFACE, and the out pointer must be
    // written to null rather than left holding the earlier result.
    GUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(device->QueryInterface(other, &unknown), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
}

TEST_F(LifetimeTest, ReleasingDirect3DFirstKeepsItAliveForTheDevice) {
    // The fixture's reference is given up, leaving 1, which is the device's own hold on the
    // Direct3D object. Clearing d3d keeps the fixture from using the pointer afterwards.
    EXPECT_EQ(d3d->Release(), 1u);
    d3d = nullptr;
    IDirect3D8* owner = nullptr;
    ASSERT_EQ(device->GetDirect3D(&owner), D3D_OK);
    // The object is still usable through the device. Releasing the reference GetDirect3D added
    // returns 1, because the device still holds its own.
    EXPECT_EQ(owner->GetAdapterCount(), 1u);
    EXPECT_EQ(owner->Release(), 1u);
}

TEST_F(LifetimeTest, SurfaceKeepsItsTextureAlive) {
    // A level count of 0 asks for the full chain 8x8, 4x4, 2x2, 1x1, so level 2 is the 2x2 surface
    // checked below.
    IDirect3DTexture8* texture = MakeTexture(8, 8, 0, D3DFMT_A8R8G8B8);
    const long before = d3dtest::LiveObjects();
    IDirect3DSurface8* surface = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(2, &surface), D3D_OK);
    // Fetching a level creates one new live object, the surface, on top of the texture already
    // counted in before.
    EXPECT_EQ(d3dtest::LiveObjects(), before + 1);
    EXPECT_EQ(texture->Release(), 1u);  // the surface holds the other reference

    D3DSURFACE_DESC desc;
    ASSERT_EQ(surface->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    static_cast<BYTE*>(locked.pBits)[0] = 1;
    EXPECT_EQ(surface->UnlockRect(), D3D_OK);

    // An AddRef/Release pair on the surface must leave its count unchanged at the single reference
    // returned by GetSurfaceLevel.
    EXPECT_EQ(surface->AddRef(), 2u);
    EXPECT_EQ(surface->Release(), 1u);
    EXPECT_EQ(surface->Release(), 0u);  // takes the texture with it
    // Both the surface and the texture are destroyed: before + 1 (the surface) - 2 = before - 1.
    EXPECT_EQ(d3dtest::LiveObjects(), before - 1);
}

TEST_F(LifetimeTest, EachGetSurfaceLevelAddsOneReference) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 1, D3DFMT_X8R8G8B8);
    IDirect3DSurface8* a = nullptr;
    IDirect3DSurface8* b = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &a), D3D_OK);
    ASSERT_EQ(texture->GetSurfaceLevel(0, &b), D3D_OK);
    // Both calls hand back the same surface object, each adding its own reference, so the two
    // releases return 1 and then 0.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Release(), 1u);
    EXPECT_EQ(b->Release(), 0u);
    // The texture was made with one level, so index 1 is out of range; the out pointer must be
    // nulled.
    EXPECT_EQ(texture->GetSurfaceLevel(1, &a), D3DERR_INVALIDCALL);
    EXPECT_EQ(a, nullptr);
    // Once its surface's references are gone, the creator's reference is the texture's last one.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(LifetimeTest, BindingsHoldReferencesUntilTheDeviceGoes) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8);
    IDirect3DVertexBuffer8* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(100, D3DUSAGE_WRITEONLY, 0x62, D3DPOOL_MANAGED, &buffer), D3D_OK);
    ASSERT_EQ(device->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device->SetStreamSource(0, buffer, 20), D3D_OK);
    // Each release returns 1, not 0, because SetTexture and SetStreamSource each keep a reference
    // for as long as the binding lasts.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(buffer->Release(), 1u);

    IDirect3DBaseTexture8* bound = nullptr;
    // GetTexture adds a reference to the bound texture. Releasing it returns to the binding's
    // single reference.
    ASSERT_EQ(device->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, static_cast<IDirect3DBaseTexture8*>(texture));
    EXPECT_EQ(bound->Release(), 1u);
    // Releasing the device (in TearDown) unbinds and so destroys both.
}

TEST_F(LifetimeTest, ResourceOutlivingTheDeviceIsVisibleAndStillUsable) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8);
    const long withTexture = d3dtest::LiveObjects();
    // The device reaches 0 although the texture is alive, so a texture does not hold its device. A
    // surface, by contrast, does hold its texture.
    EXPECT_EQ(device->Release(), 0u);
    device = nullptr;
    EXPECT_EQ(d3dtest::LiveObjects(), withTexture - 1);  // the device is gone, the texture is not

    // A non-null value is stored first so the check below proves that GetDevice writes null when
    // the device is gone.
    IDirect3DDevice8* owner = reinterpret_cast<IDirect3DDevice8*>(1);
    EXPECT_EQ(texture->GetDevice(&owner), D3DERR_INVALIDCALL);
    EXPECT_EQ(owner, nullptr);
    D3DLOCKED_RECT locked;
    // The texture's own storage stays lockable after its device is destroyed.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(LifetimeTest, ResourcesReportTheirDevice) {
    IDirect3DTexture8* texture = MakeTexture(4, 4, 1, D3DFMT_A8R8G8B8);
    IDirect3DDevice8* owner = nullptr;
    // GetDevice adds a device reference. Releasing it must return 1, the fixture's own reference.
    ASSERT_EQ(texture->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    EXPECT_EQ(owner->Release(), 1u);
    EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
    EXPECT_EQ(texture->Release(), 0u);
}
