// Vertex memory the application fills through Lock and the device reads when drawing.
#pragma once

#include <memory>

#include "platform/d3d8/d3d8.h"

namespace d3dsw {

class Device;

// Instances come only from Create, because the constructor is private; copying is deleted, so each
// buffer's bytes have a single owner in data_.
class VertexBuffer final : public IDirect3DVertexBuffer8 {
public:
    // Reports its outcome through result as well as through the returned pointer.
    static VertexBuffer* Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, HRESULT* result);
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    // Raw vertex bytes for the device to read while drawing; Length gives their count from the
    // descriptor's Size.
    const BYTE* Data() const { return data_.get(); }
    UINT Length() const { return desc_.Size; }

private:
    VertexBuffer(Device* device, const D3DVERTEXBUFFER_DESC& desc, std::unique_ptr<BYTE[]> data);

    Device* device_;
    D3DVERTEXBUFFER_DESC desc_;
    std::unique_ptr<BYTE[]> data_;
    // Starts at zero, with no Lock outstanding.
    int lockCount_ = 0;
    // Starts at one, so the reference handed back by Create belongs to the caller.
    ULONG refCount_ = 1;
};

}  // namespace d3dsw
