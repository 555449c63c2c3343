// The copy engine: makes a codec for each side of a copy and tries the copy
// cases in a fixed order until one of them serves the request.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"
#include "gfxlib/pixel/surface_view.h"

// The cases in the order PixelCopier::Copy tries them.
enum class CopyCase {
    None,  // no case served the last copy
    CopyRaw,
    ConvertRows,
    ResampleNone,
    ResamplePoint,
    ResampleBox,
    ResampleBoxVolume,
    ResampleLinear,
    ResampleLinearVolume,
    ResampleTriangle,
    ResampleTriangleVolume,
};

// A region of at least one pixel in every direction.
inline bool HasPixels(const PixelCodec& codec) { return codec.width && codec.height && codec.depth; }

class PixelCopier {
public:
    PixelCopier() = default;
    ~PixelCopier();
    PixelCopier(const PixelCopier&) = delete;
    PixelCopier& operator=(const PixelCopier&) = delete;

    // Copies srcView's region into destView's region. The destination is
    // encoded with dither when the filter word carries FILTER_DITHER.
    // Returns S_OK, D3DERR_INVALIDCALL (bad filter word or region) or E_FAIL.
    HRESULT Copy(const SurfaceView& destView, const SurfaceView& srcView, DWORD filter);

    // The case that served the last Copy, or CopyCase::None.
    CopyCase ServedBy() const { return servedBy; }

private:
    HRESULT CopyRaw();
    HRESULT CopyBlocks();
    HRESULT ConvertRows();
    HRESULT ResampleNone();
    HRESULT ResamplePoint();
    HRESULT ResampleBox();
    HRESULT ResampleBoxVolume();
    HRESULT ResampleLinear();
    HRESULT ResampleLinearVolume();
    HRESULT ResampleTriangle();
    HRESULT ResampleTriangleVolume();

    DWORD FilterType() const { return filter & 0xFF; }
    void DestroyCodecs();

    PixelCodec* source = nullptr;
    PixelCodec* dest = nullptr;
    DWORD filter = 0;
    CopyCase servedBy = CopyCase::None;
};
