// Draws rectangles of a texture on the screen as two pre-transformed triangles,
// optionally scaled, rotated and moved, and restores the device state afterwards.
#pragma once

#include "gfxlib/common.h"

struct Vector2 {
    float x;
    float y;
};

// Interface identifier answered by SpriteDrawer::QueryInterface.
extern const GUID IID_SpriteDrawer;

class SpriteDrawer final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Stores the device with one more reference.
    virtual HRESULT GetDevice(IDirect3DDevice8** device);
    // Saves the device state and sets the sprite states; E_FAIL when already begun.
    virtual HRESULT Begin();
    // Scaling, rotation about `center` (angle in radians) and translation; any may be null.
    virtual HRESULT Draw(IDirect3DTexture8* texture, const RECT* source, const Vector2* scaling,
                         const Vector2* center, float angle, const Vector2* translation, D3DCOLOR color);
    // `matrix` transforms the rectangle (0, 0)-(w, h) in pixels; null means none.
    virtual HRESULT DrawWithMatrix(IDirect3DTexture8* texture, const RECT* source, const D3DMATRIX* matrix,
                                   D3DCOLOR color);
    // Restores the state saved by Begin; E_FAIL when not begun.
    virtual HRESULT End();

private:
    friend HRESULT CreateSpriteDrawer(IDirect3DDevice8* device, SpriteDrawer** drawer);

    explicit SpriteDrawer(IDirect3DDevice8* device);
    ~SpriteDrawer();
    HRESULT Initialize();

    ULONG refCount;
    IDirect3DDevice8* device;
    BOOL inBegin;
    DWORD savedState;
    DWORD spriteState;
};

// A new drawer with one reference in *drawer; it holds one reference to the device.
HRESULT CreateSpriteDrawer(IDirect3DDevice8* device, SpriteDrawer** drawer);
