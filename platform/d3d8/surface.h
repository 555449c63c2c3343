// A lockable rectangle of pixels: a texture level or the back buffer. The
// memory belongs to the container; while the surface is referenced it keeps
// its container alive.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/format_layout.h"

namespace d3dsw {

class Device;

struct SurfaceMemory {
    D3DFORMAT format;
    FormatLayout block;
    LevelLayout level;
    BYTE* bits;
};

class Surface final : public IDirect3DSurface8 {
public:
    Surface(Device* device, IUnknown* container, const SurfaceMemory& memory, D3DPOOL pool, DWORD usage,
            bool lockable);
    ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    const SurfaceMemory& Memory() const { return memory_; }
    // Bumped by every lock, so the sampler knows when to decode again.
    void TrackChanges(uint64_t* version) { version_ = version; }
    bool IsLocked() const { return locked_; }

private:
    Device* device_;
    IUnknown* container_;
    SurfaceMemory memory_;
    D3DPOOL pool_;
    DWORD usage_;
    bool lockable_;
    bool locked_ = false;
    uint64_t* version_ = nullptr;
    ULONG refCount_ = 0;
};

}  // namespace d3dsw
