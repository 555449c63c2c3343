// Mip-chain generation: fills the levels below srcLevel of a texture.
#pragma once

#include "platform/d3d8/d3d8.h"

// Makes every level after srcLevel (USE_DEFAULT: 0) with CopySurfaceToSurface.
// filter is a filter word or USE_DEFAULT (FILTER_POINT for signed formats,
// FILTER_BOX otherwise). Point and box filters make each level from the one
// above it; the others filter every level from srcLevel. palette serves both
// sides of every copy. Levels made before a failure stay made.
HRESULT BuildMipChain(IDirect3DTexture8* texture, const PALETTEENTRY* palette, DWORD srcLevel, DWORD filter);
