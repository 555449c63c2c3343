// One side of a pixel copy: what a codec is made from. Owns nothing.
#pragma once

#include "platform/d3d8/d3d8.h"

struct SurfaceView {
    void* Pixels;          // pixel (0,0) of slice 0 in Region's coordinates (DXT: first block)
    D3DFORMAT Format;
    INT RowPitch;          // DXT: bytes between rows of 4x4 blocks
    INT SlicePitch;
    D3DBOX Bounds;         // the whole image {0, 0, width, height, 0, 1}
    D3DBOX Region;         // the part to read or write
    DWORD Dither;          // destination only: encode with the ordered-dither offsets
    D3DCOLOR ColorKey;     // source only: 0 means no key
    const PALETTEENTRY* Palette;  // 256 entries or null
};
