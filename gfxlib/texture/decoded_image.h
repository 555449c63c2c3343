// An image file decoded in memory: one mip level of one face, with links to the
// smaller levels and further cube faces the file stores. Readers allocate what
// the record owns with the functions of gfxlib/texture/image_memory.h.
#pragma once

#include "gfxlib/common.h"

struct ImageInfo {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
};

struct DecodedImage {
    D3DFORMAT Format;
    BYTE* Pixels;            // first byte of the top row (DXT: first block of the top block row)
    UINT Pitch;              // bytes between rows (DXT: between block rows)
    RECT Rect;               // {0, 0, width, height}
    PALETTEENTRY* Palette;   // 256 entries (red, green, blue, alpha) for D3DFMT_P8, else null
    BOOL OwnsPixels;
    BOOL OwnsPalette;
    DecodedImage* NextLevel; // owned
    DecodedImage* NextFace;  // owned

    DecodedImage();
    ~DecodedImage();
    DecodedImage(const DecodedImage&) = delete;
    DecodedImage& operator=(const DecodedImage&) = delete;

    // Offers the data to the readers in their fixed order; 0 or GFXERR_INVALIDDATA.
    // `info` is written only on success.
    HRESULT Decode(const void* data, UINT size, ImageInfo* info);

    // The readers: 0 (or positive) accepted, negative refused.
    HRESULT ReadBmpFile(const void* data, UINT size);
    HRESULT ReadPpm(const void* data, UINT size);
    HRESULT ReadDds(const void* data, UINT size);
    HRESULT ReadJpeg(const void* data, UINT size);
    HRESULT ReadPng(const void* data, UINT size);
    HRESULT ReadTga(const void* data, UINT size);
    HRESULT ReadDib(const void* data, UINT size);

    // Frees what the record owns and returns it to the freshly constructed state,
    // except Format, Pitch and Rect.
    void Reset();
};
