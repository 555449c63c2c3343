// The Direct3D object: one adapter whose modes and formats come from the
// installed device profile.
#include <new>

#include "platform/d3d8/device.h"
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/object_common.h"

namespace d3dsw {

namespace {

// Only the HAL and REF device types are accepted. Every check below rejects any other type as an
// invalid call.
bool IsDeviceType(D3DDEVTYPE type) { return type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF; }

class Direct3D8 final : public IDirect3D8 {
public:
    // Each instance is counted by LiveObjects from construction until destruction.
    Direct3D8() { ObjectCreated(); }
    ~Direct3D8() { ObjectDestroyed(); }

    HRESULT QueryInterface(REFIID riid, void** object) override { return QueryUnknown(this, riid, object); }
    ULONG AddRef() override { return ++refCount_; }
    ULONG Release() override {
        // A Release on a zero count returns 0 without deleting the object again.
        if (refCount_ == 0) return 0;
        if (--refCount_ > 0) return refCount_;
        delete this;
        return 0;
    }

    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
        // The fault check comes after argument validation, so an invalid call fails as invalid and
        // leaves armed faults untouched.
        if (!mode || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
        HRESULT fault;
        if (TakeFault(d3dtest::Fault::GetAdapterDisplayMode, &fault)) return fault;
        *mode = CurrentProfile().displayMode;
        return D3D_OK;
    }

    // Windowed: the desktop's format. Full screen: one of the profile's
    // 16-bit formats, the same for display and back buffer.
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override {
        if (adapter != D3DADAPTER_DEFAULT || !IsDeviceType(type)) return D3DERR_INVALIDCALL;
        const d3dtest::DeviceProfile& profile = CurrentProfile();
        if (windowed)
            return displayFormat == profile.displayMode.Format && IsBackBufferFormat(backBufferFormat)
                       ? D3D_OK
                       : D3DERR_NOTAVAILABLE;
        // In full-screen mode the display format must be one of the profile's full-screen formats,
        // and the back buffer must use exactly the same format.
        return IsListedFormat(profile.fullScreenFormats, displayFormat) && backBufferFormat == displayFormat
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }

    // Textures of the profile's formats; no render targets or depth buffers.
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        if (adapter != D3DADAPTER_DEFAULT || !IsDeviceType(type)) return D3DERR_INVALIDCALL;
        const d3dtest::DeviceProfile& profile = CurrentProfile();
        // The adapter format may be either the desktop format or any full-screen format.
        if (adapterFormat != profile.displayMode.Format && !IsListedFormat(profile.fullScreenFormats, adapterFormat))
            return D3DERR_NOTAVAILABLE;
        if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_NOTAVAILABLE;
        if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
        return IsListedFormat(profile.textureFormats, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        if (!caps || adapter != D3DADAPTER_DEFAULT || !IsDeviceType(type)) return D3DERR_INVALIDCALL;
        *caps = CurrentProfile().caps;
        // The caps come from the profile, but the device type and adapter are overwritten with
        // what was asked. A query for REF therefore reports REF.
        caps->DeviceType = type;
        caps->AdapterOrdinal = adapter;
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        HRESULT result;
        *device = Device::Create(this, adapter, type, focusWindow, behaviorFlags, parameters, &result);
        return result;
    }

private:
    ULONG refCount_ = 1;
};

}  // namespace

}  // namespace d3dsw

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    // A mismatched SDK version or an armed fault yields null, the same as an allocation failure
    // from the nothrow new.
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    HRESULT fault;
    if (d3dsw::TakeFault(d3dtest::Fault::Direct3DCreate, &fault)) return nullptr;
    return new (std::nothrow) d3dsw::Direct3D8;
}
