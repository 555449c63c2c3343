// PixelCopier::Copy and the three cases that never resample.
#include "gfxlib/pixel/pixel_copier.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gfxlib/common.h"
#include "gfxlib/pixel/codec_arithmetic.h"
#include "gfxlib/pixel/fused_conversion.h"
#include "gfxlib/pixel/row_buffer.h"
#include "gfxlib/pixel/table_conversion.h"

namespace {

// Copy validates the low 16 bits as the type: 0, or a value above FILTER_BOX, is rejected.
constexpr DWORD FILTER_TYPE_MASK = 0xFFFF;
// Bits 20-31 must be zero, otherwise the filter word is invalid.
constexpr DWORD FILTER_RESERVED_MASK = 0xFFF00000;

// A region every index of which stays inside 32-bit byte offsets: not
// inverted, and its far corner no further than INT32_MAX bytes from Pixels
// (four bytes per pixel is the widest format).
bool RegionIsAddressable(const SurfaceView& view) {
    const D3DBOX& box = view.Region;
    if (box.Right < box.Left || box.Bottom < box.Top || box.Back < box.Front) return false;
    // Absolute pitches give the widest span either way. For example Right 100, Bottom 50, pitch
    // 400, Back 1 and slice pitch 20000 give 400 + 20000 + 20000 = 40400.
    const int64_t farthest = int64_t(box.Right) * 4 + int64_t(box.Bottom) * std::llabs(view.RowPitch) +
                             int64_t(box.Back) * std::llabs(view.SlicePitch);
    return farthest <= INT32_MAX;
}

bool SameSize(const PixelCodec& a, const PixelCodec& b) {
    return a.width == b.width && a.height == b.height && a.depth == b.depth;
}

bool SamePalette(const PixelCodec& a, const PixelCodec& b) {
    for (int i = 0; i < 256; ++i) {
        const ColorRGBA& p = a.palette[i];
        const ColorRGBA& q = b.palette[i];
        if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
    }
    return true;
}

// Bytes of one 4x4 block. A 0 makes CopyBlocks decline, for example for the YUV formats.
DWORD BlockBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_DXT1: return 8;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return 16;
    default: return 0;
    }
}

// The OR of the four edges has its low two bits clear only when every edge is a multiple of 4.
// Front and Back are not checked, since blocks are two-dimensional.
bool BoxOnBlockGrid(const D3DBOX& box) { return ((box.Left | box.Top | box.Right | box.Bottom) & 3) == 0; }

}  // namespace

PixelCopier::~PixelCopier() { DestroyCodecs(); }

void PixelCopier::DestroyCodecs() {
    delete dest;
    delete source;
    dest = nullptr;
    source = nullptr;
}

HRESULT PixelCopier::Copy(const SurfaceView& destView, const SurfaceView& srcView, DWORD filterWord) {
    // Clears the codecs of any earlier call before new ones are made.
    DestroyCodecs();
    filter = filterWord;
    servedBy = CopyCase::None;

    const DWORD type = filter & FILTER_TYPE_MASK;
    if (type == 0 || type > FILTER_BOX || (filter & FILTER_RESERVED_MASK)) return D3DERR_INVALIDCALL;
    if (!RegionIsAddressable(destView) || !RegionIsAddressable(srcView)) return D3DERR_INVALIDCALL;

    SurfaceView ditheredDest = destView;
    // Dither is set only on the destination, because only encoding rounds.
    ditheredDest.Dither = filter & FILTER_DITHER;

    HRESULT result = E_FAIL;
    dest = CreatePixelCodec(ditheredDest);
    source = CreatePixelCodec(srcView);
    // A failed codec creation or a signed/unsigned mismatch leaves the result at E_FAIL, and no
    // case runs.
    if (dest && source && dest->range == source->range) {
        using Case = HRESULT (PixelCopier::*)();
        static const struct {
            CopyCase id;
            Case run;
        } cases[] = {
            {CopyCase::CopyRaw, &PixelCopier::CopyRaw},
            {CopyCase::ConvertRows, &PixelCopier::ConvertRows},
            {CopyCase::ResampleNone, &PixelCopier::ResampleNone},
            {CopyCase::ResamplePoint, &PixelCopier::ResamplePoint},
            {CopyCase::ResampleBox, &PixelCopier::ResampleBox},
            {CopyCase::ResampleBoxVolume, &PixelCopier::ResampleBoxVolume},
            {CopyCase::ResampleLinear, &PixelCopier::ResampleLinear},
            {CopyCase::ResampleLinearVolume, &PixelCopier::ResampleLinearVolume},
            {CopyCase::ResampleTriangle, &PixelCopier::ResampleTriangle},
            {CopyCase::ResampleTriangleVolume, &PixelCopier::ResampleTriangleVolume},
        };
        for (const auto& c : cases) {
            // Any failing result, E_OUTOFMEMORY included, passes the request to the next case; the
            // first success ends the search.
            if (SUCCEEDED((this->*c.run)())) {
                servedBy = c.id;
                result = S_OK;
                break;
            }
        }
    }
    // The codecs never outlive a call: they are destroyed whether or not a case served it.
    DestroyCodecs();
    return result;
}

HRESULT PixelCopier::CopyRaw() {
    // A keyed source changes pixels when decoded, so its bytes cannot be copied as they stand.
    if (dest->format != source->format || source->colorKeyEnabled || !SameSize(*dest, *source)) return E_FAIL;
    // YUV sources reach CopyBlocks too, where BlockBytes returns 0 and the request falls to
    // ConvertRows.
    if (!dest->pixelAddressable || !source->pixelAddressable) return CopyBlocks();
    // Copying indices keeps the colours only when both palettes are equal.
    if (dest->palettized && !SamePalette(*dest, *source)) return E_FAIL;

    // Rows stored back to back on both sides move in one piece.
    const bool contiguous = dest->depth == 1 && dest->rowPitch == source->rowPitch &&
                            dest->rowPitch == INT(dest->rowBytes);
    if (contiguous) {
        // For example 64 pixels of 4 bytes with both pitches 256 move as one block of 256 * height
        // bytes; memmove also tolerates overlapping regions.
        std::memmove(dest->data, source->data, size_t(dest->rowBytes) * dest->height);
        return S_OK;
    }
    for (DWORD z = 0; z < dest->depth; ++z)
        for (DWORD y = 0; y < dest->height; ++y)
            std::memmove(RowAddress(*dest, y, z), RowAddress(*source, y, z), dest->rowBytes);
    return S_OK;
}

// Equal DXT regions on the 4x4 grid: whole block rows are moved as bytes.
HRESULT PixelCopier::CopyBlocks() {
    // These codecs kept the absolute box and the image's first byte, so start() computes the
    // offset from the box in block units.
    if (!BoxOnBlockGrid(dest->box) || !BoxOnBlockGrid(source->box)) return E_FAIL;
    const DWORD blockBytes = BlockBytes(dest->format);
    if (blockBytes == 0) return E_FAIL;

    // For example DXT1 with width 16 gives 4 blocks * 8 = 32 bytes per block row.
    const size_t rowBytes = size_t(dest->width / 4) * blockBytes;
    auto start = [blockBytes](const PixelCodec& c) {
        return c.data + ptrdiff_t(c.box.Top / 4) * c.rowPitch + ptrdiff_t(c.box.Front) * c.slicePitch +
               ptrdiff_t(c.box.Left / 4) * blockBytes;
    };
    BYTE* destSlice = start(*dest);
    const BYTE* srcSlice = start(*source);
    for (DWORD z = 0; z < dest->depth; ++z) {
        BYTE* to = destSlice;
        const BYTE* from = srcSlice;
        // Each step of rowPitch advances one row of blocks; a height of 8 gives 2 block rows.
        for (DWORD row = 0; row < dest->height / 4; ++row) {
            std::memmove(to, from, rowBytes);
            to += dest->rowPitch;
            from += source->rowPitch;
        }
        destSlice += dest->slicePitch;
        srcSlice += source->slicePitch;
    }
    return S_OK;
}

HRESULT PixelCopier::ConvertRows() {
    if (!SameSize(*dest, *source)) return E_FAIL;
    // Tried in order: the fused AVX2 path, then the table conversion, then a generic decode and
    // encode through one shared row buffer. Each of the first two returns a failure without
    // writing when it does not serve the pair.
    if (SUCCEEDED(ConvertFused(*source, *dest))) return S_OK;
    if (SUCCEEDED(ConvertThroughTables(*source, *dest))) return S_OK;
    RowBuffer row(dest->width);
    if (!row.ok()) return E_OUTOFMEMORY;
    for (DWORD z = 0; z < dest->depth; ++z)
        for (DWORD y = 0; y < dest->height; ++y) {
            source->DecodeRow(y, z, row.get());
            dest->EncodeRow(y, z, row.get());
        }
    return S_OK;
}
