// A device that forwards every call to a real device and records what the
// sprite drawer asks of it: the vertices drawn, the state-block calls and its
// own reference count.
#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8.h"

// One vertex as the drawer submits it: a transformed position, a diffuse colour and one texture
// coordinate pair, 28 bytes in all. DrawPrimitiveUP copies raw vertex memory into an array of
// these.
struct RecordedVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// Calls are passed on to real. Only caps, state-block capture and apply, and DrawPrimitiveUP add
// bookkeeping, while the reference count is kept here instead of on the real device so tests can
// see what the drawer holds.
class RecordingDevice final : public IDirect3DDevice8 {
public:
    explicit RecordingDevice(IDirect3DDevice8* real) : real(real) {}

    // Not owned; the fixture creates and deletes the real device separately.
    IDirect3DDevice8* real;
    // Starts at 1 for the creator's own reference. AddRef and Release only count and never delete,
    // so the fixture can still inspect and delete the object after the drawer lets go.
    ULONG refCount = 1;
    HRESULT capsResult = S_OK;  // what GetDeviceCaps returns
    // Running totals of CaptureStateBlock, ApplyStateBlock and DrawPrimitiveUP calls; tests
    // compare them before and after an action.
    int captures = 0;
    int applies = 0;
    int draws = 0;
    // Vertices, primitive type, primitive count and stride of the most recent DrawPrimitiveUP
    // call.
    std::vector<RecordedVertex> lastVertices;
    DWORD lastPrimitiveType = 0;
    UINT lastPrimitiveCount = 0;
    UINT lastStride = 0;
    // Alpha-blend state held by the real device at the moment of the last draw, that is, what the
    // drawer set up for it.
    DWORD blendAtDraw = 0;

    // Refuses every interface, so no other view of the device can be obtained through the wrapper.
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refCount; }
    ULONG Release() override { return --refCount; }

    HRESULT GetDirect3D(IDirect3D8** d3d) override { return real->GetDirect3D(d3d); }
    // A failing capsResult is returned without asking the real device, which lets a test make
    // drawer creation fail.
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override {
        if (FAILED(capsResult)) return capsResult;
        return real->GetDeviceCaps(caps);
    }
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override { return real->GetDisplayMode(mode); }
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) override {
        return real->GetCreationParameters(p);
    }
    HRESULT Present(const RECT* s, const RECT* d, HWND w, const void* r) override { return real->Present(s, d, w, r); }
    HRESULT GetBackBuffer(UINT i, D3DBACKBUFFER_TYPE t, IDirect3DSurface8** s) override {
        return real->GetBackBuffer(i, t, s);
    }
    HRESULT CreateTexture(UINT w, UINT h, UINT l, DWORD u, D3DFORMAT f, D3DPOOL p, IDirect3DTexture8** t) override {
        return real->CreateTexture(w, h, l, u, f, p, t);
    }
    HRESULT CreateVertexBuffer(UINT n, DWORD u, DWORD f, D3DPOOL p, IDirect3DVertexBuffer8** b) override {
        return real->CreateVertexBuffer(n, u, f, p, b);
    }
    HRESULT UpdateTexture(IDirect3DBaseTexture8* s, IDirect3DBaseTexture8* d) override {
        return real->UpdateTexture(s, d);
    }
    HRESULT BeginScene() override { return real->BeginScene(); }
    HRESULT EndScene() override { return real->EndScene(); }
    HRESULT Clear(DWORD n, const D3DRECT* r, DWORD f, D3DCOLOR c, float z, DWORD s) override {
        return real->Clear(n, r, f, c, z, s);
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override { return real->SetTransform(s, m); }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE s, D3DMATRIX* m) override { return real->GetTransform(s, m); }
    HRESULT SetViewport(const D3DVIEWPORT8* v) override { return real->SetViewport(v); }
    HRESULT GetViewport(D3DVIEWPORT8* v) override { return real->GetViewport(v); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override { return real->SetRenderState(s, v); }
    HRESULT GetRenderState(D3DRENDERSTATETYPE s, DWORD* v) override { return real->GetRenderState(s, v); }
    HRESULT BeginStateBlock() override { return real->BeginStateBlock(); }
    HRESULT EndStateBlock(DWORD* t) override { return real->EndStateBlock(t); }
    HRESULT ApplyStateBlock(DWORD t) override {
        ++applies;
        return real->ApplyStateBlock(t);
    }
    HRESULT CaptureStateBlock(DWORD t) override {
        ++captures;
        return real->CaptureStateBlock(t);
    }
    HRESULT DeleteStateBlock(DWORD t) override { return real->DeleteStateBlock(t); }
    HRESULT SetTexture(DWORD s, IDirect3DBaseTexture8* t) override { return real->SetTexture(s, t); }
    HRESULT GetTexture(DWORD s, IDirect3DBaseTexture8** t) override { return real->GetTexture(s, t); }
    HRESULT SetTextureStageState(DWORD s, D3DTEXTURESTAGESTATETYPE t, DWORD v) override {
        return real->SetTextureStageState(s, t, v);
    }
    HRESULT GetTextureStageState(DWORD s, D3DTEXTURESTAGESTATETYPE t, DWORD* v) override {
        return real->GetTextureStageState(s, t, v);
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE t, UINT s, UINT n) override { return real->DrawPrimitive(t, s, n); }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override {
        ++draws;
        lastPrimitiveType = type;
        lastPrimitiveCount = count;
        lastStride = stride;
        // A fan or strip of count triangles uses count + 2 vertices, so a quad of 2 triangles
        // needs 4. That many RecordedVertex-sized records are read from data.
        lastVertices.assign(count + 2, RecordedVertex{});
        std::memcpy(lastVertices.data(), data, lastVertices.size() * sizeof(RecordedVertex));
        // Read before forwarding, so it shows the state in force for this draw rather than what a
        // later End restores.
        real->GetRenderState(D3DRS_ALPHABLENDENABLE, &blendAtDraw);
        return real->DrawPrimitiveUP(type, count, data, stride);
    }
    HRESULT SetVertexShader(DWORD h) override { return real->SetVertexShader(h); }
    HRESULT GetVertexShader(DWORD* h) override { return real->GetVertexShader(h); }
    HRESULT SetStreamSource(UINT s, IDirect3DVertexBuffer8* b, UINT n) override {
        return real->SetStreamSource(s, b, n);
    }
};
