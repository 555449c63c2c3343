// The per-device text rasterizer shared by every TextFont on a device: GDI
// draws the text white on black into a DIB section, brightness becomes alpha,
// and the result goes in tiles through a ring of small textures to the
// sprite drawer.
#pragma once

#include "gfxlib/common.h"
#include "platform/windows.h"

class SpriteDrawer;

// Number of tile textures in the ring.
constexpr UINT TEXT_RING_SIZE = 8;

struct TextRasterizer {
    ULONG refCount;                 // one per TextFont using it
    IDirect3DDevice8* device;       // one reference; the key of rasterizerList
    UINT nextTexture;               // ring slot of the next tile
    SpriteDrawer* spriteDrawer;
    IDirect3DTexture8* textures[TEXT_RING_SIZE];
    IDirect3DSurface8* surfaces[TEXT_RING_SIZE];  // level 0 of each ring texture
    D3DFORMAT textureFormat;
    UINT textureWidth;              // the tile size
    UINT textureHeight;
    BOOL inBegin;
    DWORD savedState;               // D3DRS_ZENABLE as before Begin
    DWORD textState;                // D3DRS_ZENABLE = FALSE
    HDC dc;                         // holds the DIB section and the current font
    BITMAPINFOHEADER bitmapInfo;    // the DIB's size; biHeight kept positive
    HBITMAP bitmap;
    void* bits;                     // top-down rows of biWidth pixels 0x00RRGGBB
    D3DFORMAT bitsFormat;           // how the DIB's pixels read to the surface copy
    TextRasterizer* next;           // link of rasterizerList

    ULONG AddRef();
    // Destroys the rasterizer when the last font lets go.
    ULONG Release();
    // Save the device state and set the text states; E_FAIL when already begun.
    HRESULT Begin();
    // Restore what Begin saved; E_FAIL when not begun.
    HRESULT End();
    // Measures or draws text like DrawTextA / DrawTextW in `color`; returns
    // GDI's DrawText result, 0 when nothing could be drawn.
    INT RenderText(HFONT font, const void* text, INT count, RECT* rect, DWORD format, D3DCOLOR color, bool wide);
};

// Every live rasterizer, newest first.
extern TextRasterizer* rasterizerList;

// The device's rasterizer with one more reference, created on first use.
HRESULT AcquireTextRasterizer(IDirect3DDevice8* device, TextRasterizer** rasterizer);
