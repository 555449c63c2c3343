/*
 * Keeps vertex data as a zero-filled byte array together with the descriptor reported by GetDesc.
 * Create allocates both. Lock hands out pointers into the array after a bounds check, and a
 * counter lets locks nest until they are matched by Unlock. The buffer holds a core reference on
 * its device from construction to destruction.
 */
#include "platform/d3d8/vertex_buffer.h"

#include <new>

#include "platform/d3d8/device.h"
#include "platform/d3d8/device_seams.h"
#include "platform/d3d8/object_common.h"

namespace d3dsw {

VertexBuffer::VertexBuffer(Device* device, const D3DVERTEXBUFFER_DESC& desc, std::unique_ptr<BYTE[]> data)
    : device_(device), desc_(desc), data_(std::move(data)) {
    device_->RetainCore();
    ObjectCreated();
}

VertexBuffer::~VertexBuffer() {
    ObjectDestroyed();
    device_->ReleaseCore();
}

VertexBuffer* VertexBuffer::Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   HRESULT* result) {
    *result = pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    // Length 0 still yields a buffer of size 0, on which Lock accepts only offset 0 with size 0.
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[length]());
    if (!data) return nullptr;
    const D3DVERTEXBUFFER_DESC desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    VertexBuffer* buffer = new (std::nothrow) VertexBuffer(device, desc, std::move(data));
    if (buffer) *result = D3D_OK;
    return buffer;
}

HRESULT VertexBuffer::QueryInterface(REFIID riid, void** object) { return QueryUnknown(this, riid, object); }

ULONG VertexBuffer::AddRef() { return ++refCount_; }

ULONG VertexBuffer::Release() {
    if (refCount_ == 0) return 0;
    if (--refCount_ > 0) return refCount_;
    delete this;
    return 0;
}

HRESULT VertexBuffer::GetDevice(IDirect3DDevice8** device) { return GetOwnerDevice(device_, device); }

// Offset and size 0 lock the whole buffer; locks may nest.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
    (void)flags;
    if (!data) return D3DERR_INVALIDCALL;
    *data = nullptr;
    // The check is written as size > Size - offset so it cannot overflow: with Size 100, offset 90
    // and size 20, 20 > 10 is rejected.
    if (offset > desc_.Size || size > desc_.Size - offset) return D3DERR_INVALIDCALL;
    HRESULT fault;
    if (TakeFault(d3dtest::Fault::VertexBufferLock, &fault)) return fault;
    // Each successful Lock needs its own Unlock; the data pointer stays valid whatever the count.
    ++lockCount_;
    *data = data_.get() + offset;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
    // An Unlock without a matching Lock is refused, and the count never drops below 0.
    if (lockCount_ == 0) return D3DERR_INVALIDCALL;
    --lockCount_;
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

}  // namespace d3dsw
