// FILTER_NONE between different sizes: the overlapping top-left corner is
// copied and everything else becomes transparent black.
#include <algorithm>

#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/row_buffer.h"

HRESULT PixelCopier::ResampleNone() {
    if (FilterType() != FILTER_NONE) return E_FAIL;
    const DWORD minH = std::min(source->height, dest->height);
    const DWORD minD = std::min(source->depth, dest->depth);
    // Columns past the source width stay zero: DecodeRow fills only srcW values.
    RowBuffer corner(std::max(source->width, dest->width), true);
    RowBuffer zero(dest->width, true);
    if (!corner.ok() || !zero.ok()) return E_FAIL;

    for (DWORD z = 0; z < dest->depth; ++z) {
        const DWORD copiedRows = z < minD ? minH : 0;
        for (DWORD y = 0; y < copiedRows; ++y) {
            source->DecodeRow(y, z, corner.get());
            dest->EncodeRow(y, z, corner.get());
        }
        for (DWORD y = copiedRows; y < dest->height; ++y) dest->EncodeRow(y, z, zero.get());
    }
    return S_OK;
}
