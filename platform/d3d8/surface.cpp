#include "platform/d3d8/surface.h"

#include "platform/d3d8/device.h"
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/object_common.h"

namespace d3dsw {

Surface::Surface(Device* device, IUnknown* container, const SurfaceMemory& memory, D3DPOOL pool, DWORD usage,
                 bool lockable)
    : device_(device), container_(container), memory_(memory), pool_(pool), usage_(usage), lockable_(lockable) {}

HRESULT Surface::QueryInterface(REFIID riid, void** object) { return QueryUnknown(this, riid, object); }

// The first reference holds the container; the last one lets it go.
ULONG Surface::AddRef() {
    if (++refCount_ == 1) {
        ObjectCreated();
        container_->AddRef();
    }
    return refCount_;
}

ULONG Surface::Release() {
    if (refCount_ == 0) return 0;
    if (--refCount_ > 0) return refCount_;
    ObjectDestroyed();
    container_->Release();  // may destroy this surface with its container
    return 0;
}

HRESULT Surface::GetDevice(IDirect3DDevice8** device) { return GetOwnerDevice(device_, device); }

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    desc->Format = memory_.format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = usage_;
    desc->Pool = pool_;
    desc->Size = UINT(memory_.level.size);
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->Width = memory_.level.width;
    desc->Height = memory_.level.height;
    return D3D_OK;
}

// A rectangle addresses the block that holds its top-left pixel: for YUV
// pairs and DXT blocks the pointer is that of the whole pair or block.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    (void)flags;  // a read-only lock is not enforced
    if (!locked) return D3DERR_INVALIDCALL;
    HRESULT fault;
    if (TakeFault(d3dtest::Fault::LockRect, &fault)) return fault;
    if (locked_ || !lockable_) return D3DERR_INVALIDCALL;
    const LevelLayout& level = memory_.level;
    size_t offset = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->left > rect->right || rect->top > rect->bottom ||
            UINT(rect->right) > level.width || UINT(rect->bottom) > level.height)
            return D3DERR_INVALIDCALL;
        offset = size_t(UINT(rect->top) / memory_.block.blockHeight) * level.pitch +
                 size_t(UINT(rect->left) / memory_.block.blockWidth) * memory_.block.blockBytes;
    }
    locked_ = true;
    if (version_) ++*version_;
    locked->Pitch = INT(level.pitch);
    locked->pBits = memory_.bits + offset;
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (!locked_) return D3DERR_INVALIDCALL;
    locked_ = false;
    if (version_) ++*version_;
    return D3D_OK;
}

}  // namespace d3dsw
