// FILTER_BOX on exact halvings: 2x2 (or 2x2x2) means. Other sizes fall through
// to the triangle cases.
#include "gfxlib/common.h"
#include "gfxlib/pixel/color_math.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/resample_box.h"
#include "gfxlib/pixel/row_buffer.h"

namespace {

// For example 5 to 2 passes (5 / 2 = 2) and leaves the last column unread; 1 to 1 passes; 4 to 1
// fails.
bool Halved(DWORD src, DWORD dst) { return dst == src / 2 || (src == 1 && dst == 1); }

// out[x] = scale * (sum of the 2x and 2x + 1 values of each row, in order).
// A source one pixel wide uses its one column twice.
template <int ROWS>
void AverageColumns(const ColorRGBA* const (&rows)[ROWS], DWORD srcW, DWORD dstW, float scale, ColorRGBA* out) {
    // A step of 0 makes right equal left, so a one-wide source adds its single column twice.
    const DWORD step = srcW == 1 ? 0 : 1;
    for (DWORD x = 0; x < dstW; ++x) {
        const DWORD left = 2 * x;
        const DWORD right = left + step;
        Color4 sum = Load(rows[0][left]) + Load(rows[0][right]);
        // The parentheses fix the order of the float additions, so the result does not depend on
        // regrouping.
        for (int r = 1; r < ROWS; ++r) sum = (sum + Load(rows[r][left])) + Load(rows[r][right]);
        Store(out[x], scale * sum);
    }
}

}  // namespace

// Takes slice 0 only, since ResampleBox has already required a depth of 1. Four samples give the
// scale 0.25.
HRESULT AverageRows2x2(PixelCodec& source, PixelCodec& dest) {
    const DWORD srcW = source.width;
    const bool oneRow = source.height == 1;
    RowBuffer out(dest.width);
    RowBuffer first(srcW);
    // A source one row high needs no second buffer: rows[1] aliases first, so that row is averaged
    // with itself.
    RowBuffer second(oneRow ? 0 : srcW);
    if (!out.ok() || !first.ok() || !second.ok()) return E_OUTOFMEMORY;
    const ColorRGBA* const rows[2] = {first.get(), oneRow ? first.get() : second.get()};

    for (DWORD y = 0; y < dest.height; ++y) {
        source.DecodeRow(2 * y, 0, first.get());
        if (!oneRow) source.DecodeRow(2 * y + 1, 0, second.get());
        AverageColumns(rows, srcW, dest.width, 0.25f, out.get());
        dest.EncodeRow(y, 0, out.get());
    }
    return S_OK;
}

// Signed sources are excluded, so they reach the point or triangle cases.
HRESULT PixelCopier::ResampleBox() {
    if (FilterType() != FILTER_BOX || source->range == CODEC_SIGNED) return E_FAIL;
    if (!Halved(source->width, dest->width) || !Halved(source->height, dest->height)) return E_FAIL;
    if (source->depth != 1 || dest->depth != 1) return E_FAIL;

    // Keyed sources go through DecodeRow, which applies the key.
    const bool packed = !(filter & FILTER_DITHER) && !source->colorKeyEnabled && source->format == dest->format &&
                        source->width >= 2 && source->height >= 2;
    // AveragePacked2x2 may decline, in which case the decode-and-encode path runs.
    if (packed && SUCCEEDED(AveragePacked2x2(*source, *dest))) return S_OK;
    return AverageRows2x2(*source, *dest);
}

HRESULT PixelCopier::ResampleBoxVolume() {
    if (FilterType() != FILTER_BOX || source->range == CODEC_SIGNED) return E_FAIL;
    if (!Halved(source->width, dest->width) || !Halved(source->height, dest->height)) return E_FAIL;
    // The depth must halve exactly, for example 5 to 2 slices, with the last slice unread.
    if (dest->depth != source->depth / 2) return E_FAIL;

    const DWORD srcW = source->width;
    const bool oneRow = source->height == 1;
    RowBuffer out(dest->width);
    // The four buffers hold the top and bottom rows of slices 2z and 2z+1; eight samples give the
    // scale 0.125.
    RowBuffer buffers[4] = {RowBuffer(srcW), RowBuffer(srcW), RowBuffer(srcW), RowBuffer(srcW)};
    if (!out.ok()) return E_OUTOFMEMORY;
    for (const RowBuffer& b : buffers)
        if (!b.ok()) return E_OUTOFMEMORY;
    const ColorRGBA* const rows[4] = {buffers[0].get(), buffers[1].get(), buffers[2].get(), buffers[3].get()};

    for (DWORD z = 0; z < dest->depth; ++z)
        for (DWORD y = 0; y < dest->height; ++y) {
            const DWORD top = 2 * y;
            // A one-row source decodes its row twice in each slice, in place of a second row.
            const DWORD bottom = oneRow ? top : top + 1;
            source->DecodeRow(top, 2 * z, buffers[0].get());
            source->DecodeRow(bottom, 2 * z, buffers[1].get());
            source->DecodeRow(top, 2 * z + 1, buffers[2].get());
            source->DecodeRow(bottom, 2 * z + 1, buffers[3].get());
            AverageColumns(rows, srcW, dest->width, 0.125f, out.get());
            dest->EncodeRow(y, z, out.get());
        }
    return S_OK;
}
