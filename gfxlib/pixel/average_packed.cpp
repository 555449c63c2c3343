// Integer 2x2 averaging on packed pixels. Two fields at a time share one
// 64-bit lane: the fields of `lo` stay where they are, those of `hi` move up by
// 24 bits, so that every field has two spare bits above it for the sum of four.
#include <cstdint>
#include <cstring>

#include "gfxlib/pixel/resample_box.h"

namespace {

constexpr uint64_t LowestBitOfEachField(uint32_t mask) { return mask & ~(mask << 1); }

template <typename Pixel, uint32_t LO, uint32_t HI>
struct PackedAverage {
    static constexpr int HI_SHIFT = 24;
    static constexpr uint64_t ROUND =
        (LowestBitOfEachField(LO) | (LowestBitOfEachField(HI) << HI_SHIFT)) * 2;

    static uint64_t Spread(const BYTE* at) {
        Pixel p;
        std::memcpy(&p, at, sizeof p);
        return (uint64_t(p) & LO) | ((uint64_t(p) & HI) << HI_SHIFT);
    }

    static void Row(const BYTE* top, const BYTE* bottom, BYTE* out, DWORD count) {
        for (DWORD x = 0; x < count; ++x, top += 2 * sizeof(Pixel), bottom += 2 * sizeof(Pixel)) {
            const uint64_t sum = Spread(top) + Spread(top + sizeof(Pixel)) + Spread(bottom) +
                                 Spread(bottom + sizeof(Pixel)) + ROUND;
            const uint64_t mean = sum >> 2;
            const Pixel p = Pixel((mean & LO) | ((mean >> HI_SHIFT) & HI));
            std::memcpy(out + x * sizeof(Pixel), &p, sizeof p);
        }
    }
};

using RowLoop = void (*)(const BYTE* top, const BYTE* bottom, BYTE* out, DWORD count);

struct PackedFormat {
    D3DFORMAT format;
    RowLoop loop;  // null: listed, but averaged in floating point
};

const PackedFormat PACKED_FORMATS[] = {
    {D3DFMT_A8R8G8B8, &PackedAverage<uint32_t, 0x00FF00FF, 0xFF00FF00>::Row},
    {D3DFMT_X8R8G8B8, &PackedAverage<uint32_t, 0x00FF00FF, 0x0000FF00>::Row},
    {D3DFMT_R5G6B5, &PackedAverage<uint16_t, 0xF81F, 0x07E0>::Row},
    {D3DFMT_X1R5G5B5, &PackedAverage<uint16_t, 0x7C1F, 0x03E0>::Row},
    // The 1-bit alpha becomes (a0 + a1 + a2 + a3 + 2) >> 2: set when two or more are set.
    {D3DFMT_A1R5G5B5, &PackedAverage<uint16_t, 0x7C1F, 0x83E0>::Row},
    {D3DFMT_A4R4G4B4, &PackedAverage<uint16_t, 0x0F0F, 0xF0F0>::Row},
    {D3DFMT_X4R4G4B4, &PackedAverage<uint16_t, 0x0F0F, 0x00F0>::Row},
    {D3DFMT_R3G3B2, &PackedAverage<uint8_t, 0xE3, 0x1C>::Row},
    {D3DFMT_A8R3G3B2, &PackedAverage<uint16_t, 0x00E3, 0xFF1C>::Row},
    {D3DFMT_A8, &PackedAverage<uint8_t, 0xFF, 0x00>::Row},
    {D3DFMT_L8, &PackedAverage<uint8_t, 0xFF, 0x00>::Row},
    {D3DFMT_A8L8, &PackedAverage<uint16_t, 0x00FF, 0xFF00>::Row},
    {D3DFMT_A4L4, &PackedAverage<uint8_t, 0x0F, 0xF0>::Row},
    {D3DFMT_R8G8B8, nullptr},
    {D3DFMT_A8P8, nullptr},
    {D3DFMT_P8, nullptr},
};

RowLoop FindLoop(D3DFORMAT format) {
    for (const PackedFormat& f : PACKED_FORMATS)
        if (f.format == format) return f.loop;
    return nullptr;
}

}  // namespace

HRESULT AveragePacked2x2(const PixelCodec& source, PixelCodec& dest) {
    if (source.format != dest.format || !source.pixelAddressable) return E_NOTIMPL;
    const RowLoop loop = FindLoop(dest.format);
    if (!loop) return E_NOTIMPL;
    // Every pixel read, 2x + 1 and 2y + 1, lies inside the source region.
    if (uint64_t(dest.width) * 2 > source.width || uint64_t(dest.height) * 2 > source.height) return E_FAIL;

    for (DWORD y = 0; y < dest.height; ++y) {
        const BYTE* top = source.data + ptrdiff_t(2 * y) * source.rowPitch;
        loop(top, top + source.rowPitch, dest.data + ptrdiff_t(y) * dest.rowPitch, dest.width);
    }
    return S_OK;
}
