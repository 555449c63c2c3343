// The software device: resources, state, state blocks, a back buffer that
// Present shows in the window, and a fixed-function rasteriser.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_state.h"
#include "platform/d3d8/geometry.h"
#include "platform/d3d8/surface.h"

namespace d3dsw {

class Texture;
class VertexBuffer;

// Software implementation of IDirect3DDevice8. Its constructor and destructor are private, so it
// is made only through Create and ended only through Release and ReleaseCore.
class Device final : public IDirect3DDevice8 {
public:
    // Validates the parameters and builds the device; null with *result on failure.
    static Device* Create(IDirect3D8* d3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                          D3DPRESENT_PARAMETERS* parameters, HRESULT* result);
    // Not copyable, because the device owns its back buffer memory and resources refer to it by
    // address.
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Device information
    HRESULT GetDirect3D(IDirect3D8** d3d) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;

    // Frames
    HRESULT Present(const RECT* source, const RECT* dest, HWND destWindow, const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

    // Resources
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* dest) override;

    // State
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT GetVertexShader(DWORD* handle) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;

    // State blocks
    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(DWORD* token) override;
    HRESULT ApplyStateBlock(DWORD token) override;
    HRESULT CaptureStateBlock(DWORD token) override;
    HRESULT DeleteStateBlock(DWORD token) override;

    // Drawing
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                            UINT vertexStride) override;

    // For the device's resources: they keep the object's memory (not the
    // device itself) alive, and fail GetDevice once the device is gone.
    void RetainCore() { ++coreRefs_; }
    void ReleaseCore();
    // True while any caller holds a reference. GetOwnerDevice checks this before handing the
    // device out.
    bool IsAlive() const { return refCount_ > 0; }
    // The caps as adjusted at construction, where MaxPointSize is at least 1.
    const D3DCAPS8& Caps() const { return caps_; }

private:
    Device(IDirect3D8* d3d, const D3DDEVICE_CREATION_PARAMETERS& creation, const D3DPRESENT_PARAMETERS& present,
           const D3DCAPS8& caps, const D3DDISPLAYMODE& mode, const SurfaceMemory& backBuffer,
           std::unique_ptr<BYTE[]> backBufferBits);
    // Private, because deletion happens only in ReleaseCore once both counts reach zero.
    ~Device();
    void Teardown();

    StateBlock* FindBlock(DWORD token);
    void ApplyBlock(const StateBlock& block);
    void CaptureBlock(StateBlock* block);
    // Change the texture and stream bindings. Teardown passes null to drop each one, and
    // DrawPrimitiveUP unbinds the stream.
    void BindTexture(DWORD stage, Texture* texture);
    void BindStream(VertexBuffer* buffer, UINT stride);

    // Shared by both draw calls. availableVertices bounds how many vertices may be read starting
    // at vertices.
    HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const BYTE* vertices, UINT vertexStride,
                 UINT availableVertices);

    // Starts at 1 for the reference that Create returns to its caller.
    ULONG refCount_ = 1;
    // Held by resources on the object's memory. Together with refCount_, it decides deletion in
    // ReleaseCore.
    ULONG coreRefs_ = 0;
    // Referenced from construction until Teardown, then set to null.
    IDirect3D8* d3d_;
    D3DDEVICE_CREATION_PARAMETERS creation_;
    // The present parameters after Create filled in the size, the format and a back buffer count
    // of at least 1.
    D3DPRESENT_PARAMETERS present_;
    D3DCAPS8 caps_;
    // The profile's mode, or for full screen the back buffer size, format and any requested
    // refresh rate.
    D3DDISPLAYMODE displayMode_;

    // Declared before backBuffer_, so the memory exists while the surface is constructed and is
    // destroyed after it.
    std::unique_ptr<BYTE[]> backBufferBits_;
    // The single back buffer, which GetBackBuffer returns for every valid index.
    Surface backBuffer_;
    // Kept between frames so Present can reuse its capacity.
    std::vector<uint32_t> presentPixels_;

    DeviceState state_;
    // Set by BeginScene and cleared by EndScene. Draw does not check it.
    bool inScene_ = false;
    std::unique_ptr<StateBlock> recording_;
    std::vector<std::unique_ptr<StateBlock>> blocks_;  // token = index + 1; null when deleted
    // Working storage passed to DrawPrimitives on every draw.
    GeometryScratch geometry_;
};

}  // namespace d3dsw
