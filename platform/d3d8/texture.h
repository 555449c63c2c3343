// A 2D texture: every mip level in its format's exact memory layout, in one
// zero-filled allocation.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d8/surface.h"

namespace d3dsw {

class Texture final : public IDirect3DTexture8 {
public:
    // Null when the memory cannot be had; *result says why.
    static Texture* Create(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                           D3DPOOL pool, HRESULT* result);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return DWORD(levels_.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // Direct access for the device: drawing, UpdateTexture and the test seams.
    D3DFORMAT Format() const { return format_; }
    D3DPOOL Pool() const { return pool_; }
    const SurfaceMemory& Level(UINT level) const { return levels_[level]->Memory(); }
    bool AnyLevelLocked() const;
    void ContentsChanged() { ++version_; }
    // The level as 0xAARRGGBB texels (width x height, no padding), decoded
    // again only after the texture was locked or updated.
    const uint32_t* SampleLevel(UINT level);
    Device* OwnerDevice() const { return device_; }

private:
    Texture(Device* device, D3DFORMAT format, D3DPOOL pool);

    Device* device_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    std::unique_ptr<BYTE[]> memory_;
    std::vector<std::unique_ptr<Surface>> levels_;
    ULONG refCount_ = 1;
    uint64_t version_ = 1;
    std::vector<std::vector<uint32_t>> decoded_;
    std::vector<uint64_t> decodedVersion_;
};

}  // namespace d3dsw
