// The row codec: converts one row of a box of pixels to and from ColorRGBA.
#pragma once

#include "gfxlib/pixel/color_rgba.h"
#include "gfxlib/pixel/surface_view.h"

// Construction classes passed to the base constructor.
constexpr DWORD CODEC_UNSIGNED = 1;
constexpr DWORD CODEC_PALETTE = 2;
constexpr DWORD CODEC_SIGNED = 3;

// Rounding offsets, 4 rows of 8: all 0.5, or the ordered-dither pattern.
extern const float ROUNDING_OFFSETS[32];
extern const float DITHER_OFFSETS[32];

class PixelCodec {
public:
    PixelCodec(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass);
    virtual ~PixelCodec();
    // Writes `width` colours of row y of slice z of the box (counted from the box's top and front).
    virtual void DecodeRow(DWORD y, DWORD z, ColorRGBA* out);
    // Converts `width` colours into row y of slice z of the box.
    virtual void EncodeRow(DWORD y, DWORD z, const ColorRGBA* in);

    // Entries equal to colorKey in all four channels become transparent black.
    void ApplyColorKey(ColorRGBA* row) const;

    PixelCodec(const PixelCodec&) = delete;
    PixelCodec& operator=(const PixelCodec&) = delete;

    D3DFORMAT format;
    DWORD range;
    BOOL pixelAddressable;
    BOOL colorKeyEnabled;
    BOOL palettized;
    BYTE* data;
    ColorRGBA colorKey;
    const float* ditherTable;
    ColorRGBA palette[256];
    D3DBOX box;
    INT rowPitch;
    INT slicePitch;
    DWORD width;
    DWORD height;
    DWORD depth;
    DWORD rowBytes;
    DWORD bytesPerPixel;
};

// A new codec for the view's format, or null for a format without one (or when
// allocation fails). The caller deletes it through the base class.
PixelCodec* CreatePixelCodec(const SurfaceView& view);
