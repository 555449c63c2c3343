// CopyMemoryToSurface with fuzzed formats, rectangles, filter words, colour
// keys, palettes and dither: anything out of range is refused, never read or
// written out of bounds. The source memory always holds the whole source
// rectangle, as the function's contract asks of its caller.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_device.h"
#include "fuzz/fuzz_input.h"
#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/pixel/surface_copy.h"
#include "platform/d3d8/device_testing.h"

namespace {

bool IsDxt(DWORD f) {
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}
bool IsYuv(DWORD f) { return f == D3DFMT_UYVY || f == D3DFMT_YUY2; }

// Bytes of one stored row (DXT: of one row of blocks) and the number of rows.
void MemoryLayout(const PixelFormatInfo& row, UINT width, UINT height, UINT* pitch, UINT* rows) {
    if (IsDxt(row.format)) {
        *pitch = (width + 3) / 4 * (row.format == D3DFMT_DXT1 ? 8 : 16);
        *rows = (height + 3) / 4;
    } else if (IsYuv(row.format)) {
        *pitch = (width + 1) / 2 * 4;
        *rows = height;
    } else {
        *pitch = width * (row.bitsPerPixel / 8);
        *rows = height;
    }
}

LONG FuzzedCoordinate(FuzzInput& in, UINT extent) {
    switch (in.Pick(4)) {
        case 0: return (LONG)in.Pick(extent + 1);
        case 1: return (LONG)in.Take<int32_t>();  // anything, also negative or huge
        case 2: return (LONG)extent;
        default: return 0;
    }
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const PixelFormatInfo& destRow = PixelFormatTable()[in.Pick(PIXEL_FORMAT_COUNT)];
    const PixelFormatInfo& srcRow = PixelFormatTable()[in.Pick(PIXEL_FORMAT_COUNT)];
    UINT destW = 1 + in.Pick(40), destH = 1 + in.Pick(40);
    UINT srcW = 1 + in.Pick(40), srcH = 1 + in.Pick(40);

    RECT destRect = {FuzzedCoordinate(in, destW), FuzzedCoordinate(in, destH), FuzzedCoordinate(in, destW),
                     FuzzedCoordinate(in, destH)};
    bool wholeDest = in.Pick(4) == 0;
    // The source rectangle stays inside the memory handed over.
    RECT srcRect;
    srcRect.left = (LONG)in.Pick(srcW);
    srcRect.top = (LONG)in.Pick(srcH);
    srcRect.right = srcRect.left + 1 + (LONG)in.Pick(srcW - srcRect.left);
    srcRect.bottom = srcRect.top + 1 + (LONG)in.Pick(srcH - srcRect.top);
    if (IsDxt(srcRow.format)) {  // block formats: the rectangle's corner lies on the block grid
        srcRect.left &= ~3;
        srcRect.top &= ~3;
    }

    DWORD filter;
    switch (in.Pick(3)) {
        case 0: filter = USE_DEFAULT; break;
        case 1: filter = 1 + in.Pick(5) | (in.Take<uint32_t>() & (FILTER_MIRROR | FILTER_DITHER)); break;
        default: filter = in.Take<uint32_t>(); break;
    }
    D3DCOLOR colorKey = in.Pick(2) ? 0 : in.Take<uint32_t>();
    PALETTEENTRY destPalette[256], srcPalette[256];
    bool withDestPalette = in.Pick(2), withSrcPalette = in.Pick(2);
    for (int i = 0; i < 256; ++i) {
        destPalette[i] = {in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>(), in.Take<uint8_t>()};
        srcPalette[i] = destPalette[255 - i];
    }

    UINT srcPitch = 0, srcRows = 0;
    MemoryLayout(srcRow, srcW, srcH, &srcPitch, &srcRows);
    std::vector<uint8_t> source((size_t)srcPitch * srcRows);
    if (in.RestSize() && !source.empty())
        std::memcpy(source.data(), in.Rest(), in.RestSize() < source.size() ? in.RestSize() : source.size());

    d3dtest::ResetAll();
    long liveBefore = d3dtest::LiveObjects();
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    IDirect3DDevice8* device = d3d ? CreateFuzzDevice(d3d, 16) : nullptr;
    IDirect3DTexture8* texture = nullptr;
    if (device && device->CreateTexture(destW, destH, 1, 0, (D3DFORMAT)destRow.format, D3DPOOL_MANAGED, &texture) ==
                      D3D_OK) {
        IDirect3DSurface8* surface = nullptr;
        if (texture->GetSurfaceLevel(0, &surface) == D3D_OK) {
            CopyMemoryToSurface(surface, withDestPalette ? destPalette : nullptr, wholeDest ? nullptr : &destRect,
                                source.data(), (D3DFORMAT)srcRow.format, (INT)srcPitch,
                                withSrcPalette ? srcPalette : nullptr, &srcRect, filter, colorKey);
            surface->Release();
        }
        texture->Release();
    }
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (d3dtest::LiveObjects() != liveBefore) std::abort();  // a leaked reference
    return 0;
}
