/*
 * Holds the shared test state, made up of the installed profile, the list of armed faults and the
 * live-object counter, each in a function-local static. The d3dsw functions are what the device
 * layer calls: CurrentProfile reads the profile, TakeFault consumes armed faults, and
 * ObjectCreated and ObjectDestroyed adjust the counter. The d3dtest functions let tests install
 * profiles, arm faults and read the count. ResetAll restores the profile and clears faults but
 * leaves the live count alone, because tests compare that count before and after.
 */
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/texture.h"

namespace {

using d3dtest::DeviceProfile;
using d3dtest::Fault;

// skip counts the successful calls of this kind that must happen before this arming fires.
struct ArmedFault {
    Fault fault;
    HRESULT result;
    int skip;
};

// Function-local statics: reachable from static constructors of any file.
DeviceProfile& InstalledProfile() {
    static DeviceProfile profile = d3dtest::DefaultProfile();
    return profile;
}

std::vector<ArmedFault>& ArmedFaults() {
    static std::vector<ArmedFault> faults;
    return faults;
}

long& LiveCount() {
    static long count = 0;
    return count;
}

}  // namespace

namespace d3dsw {

const DeviceProfile& CurrentProfile() { return InstalledProfile(); }

bool TakeFault(Fault fault, HRESULT* result) {
    // The first arming of this kind whose skip has reached zero fires and is removed. No other
    // arming of the kind is decremented by that call. Arming with skip 2 makes calls 1 and 2
    // succeed (skip 2 to 1, then 1 to 0) and call 3 fail.
    std::vector<ArmedFault>& faults = ArmedFaults();
    for (size_t i = 0; i < faults.size(); ++i) {
        if (faults[i].fault == fault && faults[i].skip <= 0) {
            *result = faults[i].result;
            // The index is cast because iterator arithmetic takes a signed difference.
            faults.erase(faults.begin() + static_cast<long>(i));
            return true;
        }
    }
    // This call succeeds: it counts towards every arming of its kind.
    for (ArmedFault& armed : faults)
        if (armed.fault == fault) --armed.skip;
    return false;
}

void ObjectCreated() { ++LiveCount(); }
void ObjectDestroyed() { --LiveCount(); }

}  // namespace d3dsw

namespace d3dtest {

DeviceProfile DefaultProfile() {
    // Caps start zeroed, so any capability not set below is reported as absent or zero.
    DeviceProfile profile{};
    D3DCAPS8& caps = profile.caps;
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.PresentationIntervals = 0x80000000u | 0x00000001u;  // immediate, one
    caps.PrimitiveMiscCaps = 0x00000010u | 0x00000020u | 0x00000040u;  // cull none / cw / ccw
    caps.RasterCaps = 0x00000080u;                                     // z test (ignored without depth buffer)
    caps.ZCmpCaps = 0xFF;
    const DWORD blends = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA;
    caps.SrcBlendCaps = blends;
    caps.DestBlendCaps = blends;
    caps.AlphaCmpCaps = 0xFF;  // every comparison
    caps.ShadeCaps = 0x00000008u | 0x00004000u;  // gouraud colour and alpha
    // Neither power-of-two nor square-only is set, so any size up to 4096x4096 passes SizeAllowed.
    // The mipmap cap allows full chains.
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                             D3DPTFILTERCAPS_MAGFLINEAR;
    caps.TextureAddressCaps = 0x00000001u | 0x00000004u;  // wrap, clamp
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    // SizeAllowed treats 0 as skipping the aspect test.
    caps.MaxTextureAspectRatio = 0;  // no limit
    caps.MaxVertexW = 1.0e10f;
    caps.GuardBandLeft = -32768.0f;
    caps.GuardBandTop = -32768.0f;
    caps.GuardBandRight = 32767.0f;
    caps.GuardBandBottom = 32767.0f;
    caps.FVFCaps = 0x00100000u | 1u;  // point size in vertices, one texture coordinate set
    caps.TextureOpCaps = 0x1u | 0x2u | 0x4u | 0x8u;  // disable, selectarg1, selectarg2, modulate
    caps.MaxTextureBlendStages = 2;
    caps.MaxSimultaneousTextures = 2;
    caps.MaxPointSize = 256.0f;
    caps.MaxPrimitiveCount = 0x000FFFFF;
    caps.MaxVertexIndex = 0x000FFFFF;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 255;

    // Exactly what the rasteriser samples.
    profile.textureFormats = {
        D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
        D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2, D3DFMT_A8, D3DFMT_A8R3G3B2, D3DFMT_L8,
        D3DFMT_A8L8, D3DFMT_A4L4, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5,
    };
    profile.fullScreenFormats = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    profile.displayMode = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    return profile;
}

// The profile is copied. Later changes to the caller's profile have no effect on the installed
// one.
void InstallProfile(const DeviceProfile& profile) { InstalledProfile() = profile; }
void ResetProfile() { InstalledProfile() = DefaultProfile(); }

void FailCall(Fault fault, HRESULT result, int skip) { ArmedFaults().push_back(ArmedFault{fault, result, skip}); }
void ClearFaults() { ArmedFaults().clear(); }

long LiveObjects() { return LiveCount(); }

HRESULT PeekTextureLevel(IDirect3DTexture8* texture, UINT level, D3DLOCKED_RECT* view) {
    d3dsw::Texture* ours = dynamic_cast<d3dsw::Texture*>(texture);
    // The level must exist, because the bounds check runs before any level memory is read.
    if (!ours || !view || level >= ours->GetLevelCount()) return D3DERR_INVALIDCALL;
    // Reads the level's memory directly, without taking a lock.
    view->pBits = ours->Level(level).bits;
    view->Pitch = INT(ours->Level(level).level.pitch);
    return D3D_OK;
}

void ResetAll() {
    ResetProfile();
    ClearFaults();
}

}  // namespace d3dtest
