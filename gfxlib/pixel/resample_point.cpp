// FILTER_POINT: the nearest source sample, stepped in 16.16 fixed point from
// position 0 (destination pixel 0 always takes source pixel 0).
#include <cstdint>

#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/row_buffer.h"

namespace {

// (src << 16) / dst. The positions are kept in 64 bits so that sizes of
// 65536 and more neither overflow nor change the result for smaller ones.
uint64_t FixedStep(DWORD srcCount, DWORD dstCount) { return (uint64_t(srcCount) << 16) / dstCount; }

}  // namespace

HRESULT PixelCopier::ResamplePoint() {
    if (FilterType() != FILTER_POINT) return E_FAIL;
    if (!HasPixels(*dest)) return S_OK;        // nothing to write
    if (!HasPixels(*source)) return E_FAIL;    // nothing to sample

    const uint64_t stepX = FixedStep(source->width, dest->width);
    const uint64_t stepY = FixedStep(source->height, dest->height);
    const uint64_t stepZ = FixedStep(source->depth, dest->depth);
    RowBuffer srcRow(source->width);
    RowBuffer dstRow(dest->width);
    if (!srcRow.ok() || !dstRow.ok()) return E_OUTOFMEMORY;
    const ColorRGBA* in = srcRow.get();
    ColorRGBA* out = dstRow.get();

    uint64_t posZ = 0;
    for (DWORD z = 0; z < dest->depth; ++z, posZ += stepZ) {
        bool cached = false;
        DWORD cachedRow = 0;
        uint64_t posY = 0;
        for (DWORD y = 0; y < dest->height; ++y, posY += stepY) {
            const DWORD sy = DWORD(posY >> 16);
            if (!cached || sy != cachedRow) {
                source->DecodeRow(sy, DWORD(posZ >> 16), srcRow.get());
                cached = true;
                cachedRow = sy;
            }
            uint64_t posX = 0;
            for (DWORD x = 0; x < dest->width; ++x, posX += stepX) out[x] = in[posX >> 16];
            dest->EncodeRow(y, z, out);
        }
    }
    return S_OK;
}
