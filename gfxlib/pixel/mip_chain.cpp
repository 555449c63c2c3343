// BuildMipChain: level by level through CopySurfaceToSurface.
#include "gfxlib/pixel/mip_chain.h"

#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/pixel/surface_copy.h"

HRESULT BuildMipChain(IDirect3DTexture8* texture, const PALETTEENTRY* palette, DWORD srcLevel, DWORD filter) {
    if (!texture) return D3DERR_INVALIDCALL;
    if (filter == USE_DEFAULT) {
        D3DSURFACE_DESC desc = {};
        texture->GetLevelDesc(0, &desc);
        filter = FindPixelFormatInfo(desc.Format)->kind == FORMATKIND_SIGNED ? FILTER_POINT : FILTER_BOX;
    }
    const DWORD count = texture->GetLevelCount();
    if (srcLevel == USE_DEFAULT) srcLevel = 0;
    if (srcLevel >= count) return D3DERR_INVALIDCALL;

    // Point and box halve each level from the one above; the others would
    // lose quality that way and filter every level from the source level.
    const DWORD type = filter & 0xFF;
    const bool chained = type == FILTER_POINT || type == FILTER_BOX;

    IDirect3DSurface8* source = nullptr;
    HRESULT result = texture->GetSurfaceLevel(srcLevel, &source);
    if (FAILED(result)) return result;

    for (DWORD level = srcLevel + 1; level < count; ++level) {
        IDirect3DSurface8* dest = nullptr;
        result = texture->GetSurfaceLevel(level, &dest);
        if (FAILED(result)) break;
        result = CopySurfaceToSurface(dest, palette, nullptr, source, palette, nullptr, filter, 0);
        if (FAILED(result)) {
            dest->Release();
            break;
        }
        if (chained) {
            source->Release();
            source = dest;
        } else {
            dest->Release();
        }
    }
    source->Release();
    return FAILED(result) ? result : S_OK;
}
