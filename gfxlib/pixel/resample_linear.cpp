// FILTER_LINEAR: bilinear on one slice, trilinear across slices. Each source
// row is decoded once while consecutive destination rows need it.
#include <utility>

#include "gfxlib/common.h"
#include "gfxlib/pixel/color_math.h"
#include "gfxlib/pixel/pixel_copier.h"
#include "gfxlib/pixel/resample_taps.h"
#include "gfxlib/pixel/row_buffer.h"

namespace {

// Row tag meaning nothing is cached, so the first Fetch after Clear decodes both rows.
constexpr INT NO_ROW = -1;

// Rows i0 and i1 of one slice. When the next pair starts with the row that
// ended the last one, the buffers are exchanged instead of decoding again.
class RowPair {
public:
    // a and b start on the two owned buffers; Fetch may exchange them, but each keeps pointing
    // into first or second, which own the memory.
    explicit RowPair(DWORD width) : first(width), second(width) {
        a = first.get();
        b = second.get();
    }
    bool ok() const { return first.ok() && second.ok(); }
    // Forgets both rows without touching their data; needed whenever the slice changes, since the
    // cache is keyed on the row index only.
    void Clear() { rowA = rowB = NO_ROW; }

    // Example: taps (2,3) then (3,4) swap a and b so that a holds row 3, then decode only row 4
    // into b; taps (2,3) twice in a row, as when enlarging, decode nothing the second time.
    void Fetch(PixelCodec& source, INT i0, INT i1, DWORD z) {
        if (rowA != i0) {
            if (rowB == i0) {
                std::swap(a, b);
                rowA = i0;
                // After the swap, b holds the old row A, which is not i1, so it is marked empty to
                // force the decode below.
                rowB = NO_ROW;
            } else {
                source.DecodeRow(DWORD(i0), z, a);
                rowA = i0;
            }
        }
        if (rowB != i1) {
            source.DecodeRow(DWORD(i1), z, b);
            rowB = i1;
        }
    }

    // wy0 x (wx0 x A[j0] + wx1 x A[j1]) + wy1 x (wx0 x B[j0] + wx1 x B[j1])
    Color4 Blend(const LinearTap& h, const LinearTap& v) const {
        const Color4 top = h.Weight0 * Load(a[h.Index0]) + h.Weight1 * Load(a[h.Index1]);
        const Color4 bottom = h.Weight0 * Load(b[h.Index0]) + h.Weight1 * Load(b[h.Index1]);
        return v.Weight0 * top + v.Weight1 * bottom;
    }

private:
    RowBuffer first;
    RowBuffer second;
    ColorRGBA* a = nullptr;
    ColorRGBA* b = nullptr;
    INT rowA = NO_ROW;
    INT rowB = NO_ROW;
};

// A mirror flag turns wrapping off, so BuildLinearTaps clamps that axis at its edges; without the
// flag the axis wraps.
DWORD Wrap(DWORD filter, DWORD mirrorFlag) { return (filter & mirrorFlag) ? 0 : 1; }

}  // namespace

HRESULT PixelCopier::ResampleLinear() {
    if (FilterType() != FILTER_LINEAR || source->range == CODEC_SIGNED) return E_FAIL;
    if (source->depth != 1 || dest->depth != 1) return E_FAIL;
    // An empty destination succeeds with nothing written; a non-empty one with an empty source
    // fails because there is no sample to blend.
    if (!HasPixels(*dest)) return S_OK;
    if (!HasPixels(*source)) return E_FAIL;

    // The horizontal taps are built once and shared by every destination row; the vertical ones
    // give each destination row its pair of source rows.
    const auto across = BuildLinearTaps(dest->width, source->width, Wrap(filter, FILTER_MIRROR_U));
    const auto down = BuildLinearTaps(dest->height, source->height, Wrap(filter, FILTER_MIRROR_V));
    RowPair rows(source->width);
    RowBuffer out(dest->width);
    if (!across || !down || !rows.ok() || !out.ok()) return E_OUTOFMEMORY;

    rows.Clear();
    for (DWORD y = 0; y < dest->height; ++y) {
        const LinearTap& v = down[y];
        // Consecutive destination rows that share source rows reuse them instead of decoding
        // again.
        rows.Fetch(*source, v.Index0, v.Index1, 0);
        for (DWORD x = 0; x < dest->width; ++x) Store(out.get()[x], rows.Blend(across[x], v));
        dest->EncodeRow(y, 0, out.get());
    }
    return S_OK;
}

HRESULT PixelCopier::ResampleLinearVolume() {
    if (FilterType() != FILTER_LINEAR || source->range == CODEC_SIGNED) return E_FAIL;
    if (!HasPixels(*dest)) return S_OK;
    if (!HasPixels(*source)) return E_FAIL;

    const auto across = BuildLinearTaps(dest->width, source->width, Wrap(filter, FILTER_MIRROR_U));
    const auto down = BuildLinearTaps(dest->height, source->height, Wrap(filter, FILTER_MIRROR_V));
    const auto deep = BuildLinearTaps(dest->depth, source->depth, Wrap(filter, FILTER_MIRROR_W));
    // near holds rows of slice d.Index0 and far those of slice d.Index1, each with its own two-row
    // cache.
    RowPair near(source->width);
    RowPair far(source->width);
    RowBuffer out(dest->width);
    if (!across || !down || !deep || !near.ok() || !far.ok() || !out.ok()) return E_OUTOFMEMORY;

    for (DWORD z = 0; z < dest->depth; ++z) {
        const LinearTap& d = deep[z];
        // The cached rows belong to the previous slice, so both caches restart for each
        // destination slice.
        near.Clear();
        far.Clear();
        for (DWORD y = 0; y < dest->height; ++y) {
            const LinearTap& v = down[y];
            near.Fetch(*source, v.Index0, v.Index1, DWORD(d.Index0));
            far.Fetch(*source, v.Index0, v.Index1, DWORD(d.Index1));
            for (DWORD x = 0; x < dest->width; ++x) {
                const LinearTap& h = across[x];
                // The depth weights blend the two bilinear results into a trilinear one.
                Store(out.get()[x], d.Weight0 * near.Blend(h, v) + d.Weight1 * far.Blend(h, v));
            }
            dest->EncodeRow(y, z, out.get());
        }
    }
    return S_OK;
}
