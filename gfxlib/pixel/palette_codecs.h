// Row codecs of the palettised formats: decode through the codec's palette,
// encode the nearest palette entry.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"

// 8-bit palette index.
class P8Codec final : public PixelCodec {
public:
    using PixelCodec::PixelCodec;
    void DecodeRow(DWORD y, DWORD z, ColorRGBA* out) override;
    void EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) override;
};

// Palette index in bits 0-7 (colour only), alpha in bits 8-15.
class A8P8Codec final : public PixelCodec {
public:
    using PixelCodec::PixelCodec;
    void DecodeRow(DWORD y, DWORD z, ColorRGBA* out) override;
    void EncodeRow(DWORD y, DWORD z, const ColorRGBA* in) override;
};

// Index of the palette entry nearest to c (squared distance over r, g, b and,
// when withAlpha, a); the lowest index wins a tie.
BYTE NearestPaletteEntry(const ColorRGBA* palette, const ColorRGBA& c, bool withAlpha);
