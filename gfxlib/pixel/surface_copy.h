// The library's one road by which pixels reach a surface: copy a rectangle of
// memory or of another surface into a rectangle of a surface, converting the
// format, resizing with the filter word, applying a colour key and dither.
#pragma once

#include "platform/d3d8/d3d8.h"

// Copies srcRect of the memory at srcPixels (srcFormat, srcPitch bytes from one
// row, or row of 4x4 blocks, to the next) into destRect of destSurface (null:
// the whole surface). filter is a filter word or USE_DEFAULT; colorKey 0 means
// no key. Returns S_OK, D3DERR_INVALIDCALL, E_FAIL or the lock's failure.
HRESULT CopyMemoryToSurface(IDirect3DSurface8* destSurface, const PALETTEENTRY* destPalette, const RECT* destRect,
                            const void* srcPixels, D3DFORMAT srcFormat, INT srcPitch,
                            const PALETTEENTRY* srcPalette, const RECT* srcRect, DWORD filter, D3DCOLOR colorKey);

// As CopyMemoryToSurface, reading srcRect of srcSurface (null: the whole
// surface). USE_DEFAULT chooses the filter from the source format.
HRESULT CopySurfaceToSurface(IDirect3DSurface8* destSurface, const PALETTEENTRY* destPalette, const RECT* destRect,
                             IDirect3DSurface8* srcSurface, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                             DWORD filter, D3DCOLOR colorKey);
