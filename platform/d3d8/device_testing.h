// Test seams of the software device: device profiles, fault injection and a
// count of live objects. Tests use these; the system itself never does.
#pragma once

#include <vector>

#include "platform/d3d8/d3d8.h"

namespace d3dtest {

// What the device reports and accepts. The default profile describes what the
// software device really does.
struct DeviceProfile {
    D3DCAPS8 caps;
    std::vector<D3DFORMAT> textureFormats;      // CheckDeviceFormat accepts exactly these
    std::vector<D3DFORMAT> fullScreenFormats;   // CheckDeviceType accepts these 16-bit display formats
    D3DDISPLAYMODE displayMode;                 // what GetAdapterDisplayMode reports
};

DeviceProfile DefaultProfile();
void InstallProfile(const DeviceProfile& profile);  // affects objects created afterwards and CheckDevice*
void ResetProfile();                                // back to DefaultProfile()

// Calls that can be made to fail.
enum class Fault {
    Direct3DCreate,
    GetAdapterDisplayMode,
    CreateDevice,
    CreateTexture,
    GetSurfaceLevel,
    LockRect,            // texture and surface locks
    UpdateTexture,
    CreateVertexBuffer,
    VertexBufferLock,
    DrawPrimitive,
};

// The call of kind `fault` that comes after `skip` successful ones returns `result`.
// Each arming fires once.
void FailCall(Fault fault, HRESULT result, int skip = 0);
void ClearFaults();

// Objects of the device layer alive now (Direct3D objects, devices, textures,
// surfaces, vertex buffers). A test compares this before and after.
long LiveObjects();

// The memory of a texture level in any pool, without locking it (default-pool
// textures cannot be locked): pointer to the first byte and the pitch. Read only.
HRESULT PeekTextureLevel(IDirect3DTexture8* texture, UINT level, D3DLOCKED_RECT* view);

// Resets profile and faults; tests call it in SetUp.
void ResetAll();

}  // namespace d3dtest
