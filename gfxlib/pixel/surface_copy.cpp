// CopyMemoryToSurface and CopySurfaceToSurface: lock, describe both sides as
// SurfaceView records and hand them to the PixelCopier.
#include "gfxlib/pixel/surface_copy.h"

#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/pixel_format.h"

namespace {

// The rectangle of a surface of width x height to work on: a copy of `rect`
// when it lies inside the surface and is not inverted, the whole surface when
// it is null. Empty rectangles pass.
HRESULT ResolveRect(const RECT* rect, UINT width, UINT height, RECT& out) {
    if (!rect) {
        out = {0, 0, LONG(width), LONG(height)};
        return width > UINT(INT32_MAX) || height > UINT(INT32_MAX) ? D3DERR_INVALIDCALL : S_OK;
    }
    out = *rect;
    if (out.left < 0 || UINT(out.right) > width || out.left > out.right) return D3DERR_INVALIDCALL;
    if (out.top < 0 || UINT(out.bottom) > height || out.top > out.bottom) return D3DERR_INVALIDCALL;
    return S_OK;
}

// Block-compressed and packed YUV surfaces are locked whole, and their
// rectangle keeps surface coordinates: their storage units need not start at
// the rectangle's corner.
bool LockedWhole(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
    case D3DFMT_YUY2:
    case D3DFMT_UYVY: return true;
    default: return false;
    }
}

// Locks `rect` of the surface (or all of it, see LockedWhole) and moves the
// rectangle to the locked pointer's coordinates.
HRESULT LockForCopy(IDirect3DSurface8* surface, D3DFORMAT format, DWORD flags, RECT& rect, D3DLOCKED_RECT& locked) {
    if (LockedWhole(format)) return surface->LockRect(&locked, nullptr, flags);
    const HRESULT hr = surface->LockRect(&locked, &rect, flags);
    if (SUCCEEDED(hr)) rect = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    return hr;
}

D3DBOX BoxOf(const RECT& rect) { return {UINT(rect.left), UINT(rect.top), UINT(rect.right), UINT(rect.bottom), 0, 1}; }

DWORD DefaultCopyFilter(D3DFORMAT srcFormat) {
    return FindPixelFormatInfo(srcFormat)->kind == FORMATKIND_SIGNED ? (FILTER_POINT | FILTER_DITHER)
                                                                      : (FILTER_TRIANGLE | FILTER_DITHER);
}

}  // namespace

HRESULT CopyMemoryToSurface(IDirect3DSurface8* destSurface, const PALETTEENTRY* destPalette, const RECT* destRect,
                            const void* srcPixels, D3DFORMAT srcFormat, INT srcPitch,
                            const PALETTEENTRY* srcPalette, const RECT* srcRect, DWORD filter, D3DCOLOR colorKey) {
    if (!destSurface || !srcPixels || !srcRect) return D3DERR_INVALIDCALL;
    if (filter == USE_DEFAULT) filter = DefaultCopyFilter(srcFormat);

    D3DSURFACE_DESC desc = {};
    destSurface->GetDesc(&desc);
    RECT rect;
    if (FAILED(ResolveRect(destRect, desc.Width, desc.Height, rect))) return D3DERR_INVALIDCALL;
    // The source rectangle becomes unsigned coordinates: it must not be inverted or negative.
    if (srcRect->left < 0 || srcRect->top < 0 || srcRect->left > srcRect->right || srcRect->top > srcRect->bottom)
        return D3DERR_INVALIDCALL;

    D3DLOCKED_RECT locked = {};
    const HRESULT lockResult = LockForCopy(destSurface, desc.Format, 0, rect, locked);
    if (FAILED(lockResult)) return lockResult;

    SurfaceView destView = {};
    destView.Pixels = locked.pBits;
    destView.Format = desc.Format;
    destView.RowPitch = locked.Pitch;
    destView.Bounds = {0, 0, desc.Width, desc.Height, 0, 1};
    destView.Region = BoxOf(rect);
    destView.Palette = destPalette;

    SurfaceView srcView = {};
    srcView.Pixels = const_cast<void*>(srcPixels);  // only ever read
    srcView.Format = srcFormat;
    srcView.RowPitch = srcPitch;
    srcView.Region = BoxOf(*srcRect);
    // The whole source image is not known here; the smallest image that holds the rectangle stands for it.
    srcView.Bounds = {0, 0, srcView.Region.Right, srcView.Region.Bottom, 0, 1};
    srcView.ColorKey = colorKey;
    srcView.Palette = srcPalette;

    PixelCopier copier;
    const HRESULT result = copier.Copy(destView, srcView, filter);
    destSurface->UnlockRect();
    return FAILED(result) ? result : S_OK;
}

HRESULT CopySurfaceToSurface(IDirect3DSurface8* destSurface, const PALETTEENTRY* destPalette, const RECT* destRect,
                             IDirect3DSurface8* srcSurface, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                             DWORD filter, D3DCOLOR colorKey) {
    if (!destSurface || !srcSurface) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc = {};
    srcSurface->GetDesc(&desc);
    RECT rect;
    if (FAILED(ResolveRect(srcRect, desc.Width, desc.Height, rect))) return D3DERR_INVALIDCALL;

    D3DLOCKED_RECT locked = {};
    const HRESULT lockResult = LockForCopy(srcSurface, desc.Format, D3DLOCK_READONLY, rect, locked);
    if (FAILED(lockResult)) return lockResult;

    const HRESULT result = CopyMemoryToSurface(destSurface, destPalette, destRect, locked.pBits, desc.Format,
                                               locked.Pitch, srcPalette, &rect, filter, colorKey);
    srcSurface->UnlockRect();
    return FAILED(result) ? result : S_OK;
}
