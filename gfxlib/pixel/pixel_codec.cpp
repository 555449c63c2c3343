/*
 * Turns a SurfaceView into the fields that every row codec reads: a base pointer, pitches, the
 * box, the colour key as floats, the rounding or dither offsets and a 256-entry float palette. For
 * formats with a per-pixel size, data is moved to the box's corner and the box is rebased to zero,
 * so rows are counted from the box. The base DecodeRow and EncodeRow do nothing; decoders call
 * ApplyColorKey after decoding a row.
 */
#include "gfxlib/pixel/pixel_codec.h"

#include <cstddef>

#include "gfxlib/pixel/codec_arithmetic.h"

// With no dither, each encoder adds 0.5 before cutting to an integer.
constexpr float H = 0.5f;
const float ROUNDING_OFFSETS[32] = {
    H, H, H, H, H, H, H, H,
    H, H, H, H, H, H, H, H,
    H, H, H, H, H, H, H, H,
    H, H, H, H, H, H, H, H,
};

// Each row holds the 4x4 pattern twice: the slice shifts it sideways.
#define D(n) ((n) / 32.0f)
const float DITHER_OFFSETS[32] = {
    D(31), D(15), D(27), D(11), D(31), D(15), D(27), D(11),
    D(7),  D(23), D(3),  D(19), D(7),  D(23), D(3),  D(19),
    D(25), D(9),  D(29), D(13), D(25), D(9),  D(29), D(13),
    D(1),  D(17), D(5),  D(21), D(1),  D(17), D(5),  D(21),
};
#undef D

namespace {

ColorRGBA ColorFromBytes(BYTE r, BYTE g, BYTE b, BYTE a) {
    return {r * INV_255, g * INV_255, b * INV_255, a * INV_255};
}

}  // namespace

PixelCodec::PixelCodec(const SurfaceView& view, DWORD bitsPerPixel, DWORD codecClass) {
    data = static_cast<BYTE*>(view.Pixels);
    format = view.Format;
    rowPitch = view.RowPitch;
    slicePitch = view.SlicePitch;
    box = view.Region;

    const D3DCOLOR k = view.ColorKey;
    // ColorKey keeps alpha in bits 24-31, red in 16-23, green in 8-15 and blue in 0-7. For example
    // 0xFF00FF00 gives r = 0, g = 255 * INV_255, b = 0, a = 255 * INV_255.
    colorKey = ColorFromBytes((k >> 16) & 0xFF, (k >> 8) & 0xFF, k & 0xFF, k >> 24);
    colorKeyEnabled = k != 0;

    ditherTable = view.Dither != 0 ? DITHER_OFFSETS : ROUNDING_OFFSETS;

    // The YUV and DXT rows of the factory pass 0 bits, which gives bytesPerPixel 0, rowBytes 0 and
    // pixelAddressable false.
    bytesPerPixel = bitsPerPixel / 8;
    pixelAddressable = bitsPerPixel != 0;

    palettized = codecClass == CODEC_PALETTE;
    // Palette codecs report the unsigned range, so Copy's range check pairs them with unsigned
    // formats.
    range = palettized ? CODEC_UNSIGNED : codecClass;
    if (palettized) {
        for (int i = 0; i < 256; ++i) {
            // With no palette given, every entry becomes opaque white.
            if (view.Palette != nullptr) {
                const PALETTEENTRY& e = view.Palette[i];
                palette[i] = ColorFromBytes(e.peRed, e.peGreen, e.peBlue, e.peFlags);
            } else {
                palette[i] = {1.0f, 1.0f, 1.0f, 1.0f};
            }
        }
    }

    width = box.Right - box.Left;
    height = box.Bottom - box.Top;
    depth = box.Back - box.Front;
    rowBytes = width * bytesPerPixel;

    // Units of YUV and DXT need not start at the box's corner: they keep the
    // absolute box and the image's first byte.
    if (pixelAddressable) {
        // The ptrdiff_t casts make the products use pointer width, and the INT pitches may be
        // negative. For example Left 2, Top 3, rowPitch 256 and 4 bytes per pixel move data by
        // 3*256 + 2*4 = 776 bytes.
        data += static_cast<std::ptrdiff_t>(box.Front) * slicePitch +
                static_cast<std::ptrdiff_t>(box.Top) * rowPitch +
                static_cast<std::ptrdiff_t>(box.Left) * bytesPerPixel;
        box = {0, 0, width, height, 0, depth};
    }
}

PixelCodec::~PixelCodec() = default;

void PixelCodec::DecodeRow(DWORD, DWORD, ColorRGBA*) {}

void PixelCodec::EncodeRow(DWORD, DWORD, const ColorRGBA*) {}

// The match must be exact in all four float channels, so it can only hit colours decoded to
// exactly the key's values.
void PixelCodec::ApplyColorKey(ColorRGBA* row) const {
    const ColorRGBA key = colorKey;
    for (DWORD x = 0; x < width; ++x) {
        ColorRGBA& c = row[x];
        if (c.r == key.r && c.g == key.g && c.b == key.b && c.a == key.a) c = {0, 0, 0, 0};
    }
}
