// TGA pictures: colour-mapped, true-colour and grey, raw or run-length, in any
// of the four row and column orders. TGA has no magic number, so only headers
// of a supported kind with enough data behind them are accepted.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfxlib/texture/byte_reader.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/image_memory.h"

namespace {

// Fixed header length; the ID field and the colour map follow it.
constexpr UINT HEADER_SIZE = 18;
constexpr BYTE TYPE_BITS = 0x0B;  // low two bits: kind; 0x08: run-length
constexpr BYTE TYPE_RUN_LENGTH = 0x08;
constexpr BYTE KIND_COLOUR_MAPPED = 1;
constexpr BYTE KIND_TRUE_COLOUR = 2;
constexpr BYTE KIND_GREY = 3;
constexpr BYTE DESCRIPTOR_RIGHT_TO_LEFT = 0x10;
constexpr BYTE DESCRIPTOR_TOP_TO_BOTTOM = 0x20;
constexpr BYTE PACKET_REPEAT = 0x80;
// A packet header's low seven bits hold count - 1, so one packet covers 1 to 128 pixels.
constexpr UINT MAX_PACKET_PIXELS = 128;

struct TgaFormat {
    BYTE kind;
    BYTE depth;
    D3DFORMAT format;
};

// The stored layouts already are those of these formats.
const TgaFormat kTgaFormats[] = {
    {KIND_COLOUR_MAPPED, 8, D3DFMT_P8},  {KIND_TRUE_COLOUR, 15, D3DFMT_X1R5G5B5},
    {KIND_TRUE_COLOUR, 16, D3DFMT_A1R5G5B5}, {KIND_TRUE_COLOUR, 24, D3DFMT_R8G8B8},
    {KIND_TRUE_COLOUR, 32, D3DFMT_A8R8G8B8}, {KIND_GREY, 8, D3DFMT_L8},
};

D3DFORMAT FindTgaFormat(BYTE kind, BYTE depth, BYTE colourMapType) {
    // Colour-mapped pictures also need a colour map present (type 1). Kind 0 and depths absent
    // from the table give D3DFMT_UNKNOWN, which refuses the file.
    if (kind == KIND_COLOUR_MAPPED && colourMapType != 1) return D3DFMT_UNKNOWN;
    for (const TgaFormat& row : kTgaFormats)
        if (row.kind == kind && row.depth == depth) return row.format;
    return D3DFMT_UNKNOWN;
}

bool IsColourMapEntrySize(BYTE bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Spreads 5 bits over 0..255 by repeating the top bits: 31 gives 248 + 7 = 255, 16 gives 128 + 4 =
// 132, and 0 stays 0.
BYTE Expand5(UINT v) { return (BYTE)(v * 8 + v / 4); }

void ConvertColourMap(const BYTE* map, UINT count, BYTE entryBits, PALETTEENTRY* out) {
    for (UINT k = 0; k < count; k++) {
        PALETTEENTRY& e = out[k];
        // 15- and 16-bit entries are little-endian words with 5 bits per channel, red highest; bit
        // 15 is alpha only for 16-bit entries, and 15-bit ones are opaque.
        if (entryBits <= 16) {
            const WORD w = LoadLE16(map + 2 * k);
            e.peRed = Expand5((w >> 10) & 31);
            e.peGreen = Expand5((w >> 5) & 31);
            e.peBlue = Expand5(w & 31);
            e.peFlags = entryBits == 15 || (w & 0x8000) ? 0xFF : 0;
        } else {
            // 24- and 32-bit entries store blue, green, red and, for 32 bits, alpha; 24-bit
            // entries are opaque.
            const UINT bytes = entryBits / 8;
            const BYTE* p = map + bytes * k;
            e.peBlue = p[0];
            e.peGreen = p[1];
            e.peRed = p[2];
            e.peFlags = bytes == 4 ? p[3] : 0xFF;
        }
    }
}

// Copies `count` pixels of Bpp bytes; a source step of 0 repeats one pixel.
typedef void (*PixelCopier)(BYTE* dst, ptrdiff_t dstStep, const BYTE* src, ptrdiff_t srcStep, UINT count);

// Bpp is a template argument so memcpy gets a constant length; the steps may be negative for
// right-to-left rows.
template <int Bpp>
void CopyPixels(BYTE* dst, ptrdiff_t dstStep, const BYTE* src, ptrdiff_t srcStep, UINT count) {
    for (UINT i = 0; i < count; i++) std::memcpy(dst + (ptrdiff_t)i * dstStep, src + (ptrdiff_t)i * srcStep, Bpp);
}

// Any other size uses the 4-byte copier; the format table yields only 1 to 4 bytes per pixel.
PixelCopier PickCopier(UINT bytesPerPixel) {
    switch (bytesPerPixel) {
        case 1: return CopyPixels<1>;
        case 2: return CopyPixels<2>;
        case 3: return CopyPixels<3>;
        default: return CopyPixels<4>;
    }
}

// Writes the stored pixels of the picture in storage order into `pixels`.
class TgaPixelWriter {
public:
    // Without the top-to-bottom bit the first stored row is the buffer's last and rows step
    // backwards: for height 3 and pitch 12, stored row 1 lands at offset 12 and row 2 at offset 0.
    TgaPixelWriter(BYTE* pixels, UINT width, UINT height, UINT bytesPerPixel, BYTE descriptor)
        : width_(width), bpp_(bytesPerPixel), copy_(PickCopier(bytesPerPixel)) {
        const ptrdiff_t pitch = (ptrdiff_t)width * bytesPerPixel;
        const bool topToBottom = descriptor & DESCRIPTOR_TOP_TO_BOTTOM;
        rightToLeft_ = descriptor & DESCRIPTOR_RIGHT_TO_LEFT;
        firstRow_ = topToBottom ? pixels : pixels + (ptrdiff_t)(height - 1) * pitch;
        rowStep_ = topToBottom ? pitch : -pitch;
    }

    // The stored row `row` (0 = first stored), pixels [x, x + count): from
    // `src`, stepping `srcStep` bytes per pixel (0 repeats one pixel).
    void Write(UINT row, UINT x, UINT count, const BYTE* src, ptrdiff_t srcStep) const {
        BYTE* line = firstRow_ + (ptrdiff_t)row * rowStep_;
        if (!rightToLeft_) {
            // Left to right, a run of distinct pixels is one memcpy and a repeated 1-byte pixel
            // one memset.
            if (srcStep != 0)
                std::memcpy(line + (size_t)x * bpp_, src, (size_t)count * bpp_);
            else if (bpp_ == 1)
                std::memset(line + x, src[0], count);
            else
                copy_(line + (size_t)x * bpp_, bpp_, src, 0, count);
        } else {
            // Right to left, stored column x lands at width - 1 - x and later pixels step one
            // pixel left, so x 0 of a 4-wide row goes to column 3.
            copy_(line + (size_t)(width_ - 1 - x) * bpp_, -(ptrdiff_t)bpp_, src, srcStep, count);
        }
    }

private:
    UINT width_;
    UINT bpp_;
    PixelCopier copy_;
    bool rightToLeft_;
    BYTE* firstRow_;
    ptrdiff_t rowStep_;
};

HRESULT DecodeRaw(ByteReader& in, const TgaPixelWriter& writer, UINT width, UINT height, UINT bpp) {
    for (UINT row = 0; row < height; row++) {
        // Each stored row is taken whole and placed by the writer; running out of data fails the
        // decode.
        const BYTE* src = in.Take((uint64_t)width * bpp);
        if (!src) return E_FAIL;
        writer.Write(row, 0, width, src, bpp);
    }
    return S_OK;
}

// Packets may run on into the next row; what is left after the last row is ignored.
HRESULT DecodeRunLength(ByteReader& in, const TgaPixelWriter& writer, UINT width, UINT height, UINT bpp) {
    UINT packetLeft = 0;
    const BYTE* repeated = nullptr;  // the pixel of a repeat packet, else null
    for (UINT row = 0; row < height; row++) {
        for (UINT x = 0; x < width;) {
            if (packetLeft == 0) {
                BYTE header;
                if (!in.ReadByte(&header)) return E_FAIL;
                // A repeat packet stores one pixel for its whole count; a raw packet stores count
                // pixels, taken below as the row needs them.
                packetLeft = (header & 0x7F) + 1u;
                repeated = nullptr;
                if (header & PACKET_REPEAT) {
                    repeated = in.Take(bpp);
                    if (!repeated) return E_FAIL;
                }
            }
            // A packet longer than the rest of the row is split: with width 100, a 128-pixel
            // packet at x 0 fills the row and its last 28 pixels start the next row.
            const UINT count = std::min(packetLeft, width - x);
            if (repeated) {
                writer.Write(row, x, count, repeated, 0);
            } else {
                const BYTE* src = in.Take((uint64_t)count * bpp);
                if (!src) return E_FAIL;
                writer.Write(row, x, count, src, bpp);
            }
            packetLeft -= count;
            x += count;
        }
    }
    return S_OK;
}

}  // namespace

HRESULT DecodedImage::ReadTga(const void* data, UINT size) {
    if (size < HEADER_SIZE) return E_FAIL;
    const BYTE* header = (const BYTE*)data;
    const BYTE idLength = header[0];
    const BYTE colourMapType = header[1];
    const BYTE imageType = header[2];
    const UINT mapFirst = LoadLE16(header + 3);
    const UINT mapLength = LoadLE16(header + 5);
    const BYTE mapEntryBits = header[7];
    const UINT width = LoadLE16(header + 12);
    const UINT height = LoadLE16(header + 14);
    const BYTE depth = header[16];
    const BYTE descriptor = header[17];

    // With no magic number these checks tell a TGA from other data: only map types 0 and 1, type
    // bits within 0x0B, non-empty sizes and standard map entry sizes pass.
    if (colourMapType > 1) return E_FAIL;
    if (imageType & ~TYPE_BITS) return E_FAIL;
    if (width == 0 || height == 0) return E_FAIL;
    if (colourMapType == 1 && !IsColourMapEntrySize(mapEntryBits)) return E_FAIL;
    const D3DFORMAT format = FindTgaFormat(imageType & 3, depth, colourMapType);
    if (format == D3DFMT_UNKNOWN) return E_FAIL;

    ByteReader in(data, size);
    in.Skip(HEADER_SIZE);
    if (!in.Skip(idLength)) return E_FAIL;
    // The colour map is taken, and so skipped, whenever present, also for true-colour pictures;
    // bytes per entry round up, so 15-bit entries take 2.
    const BYTE* colourMap = in.Take((uint64_t)mapLength * ((mapEntryBits + 7u) / 8u));
    if (!colourMap) return E_FAIL;

    // Refuse pictures the data cannot fill before allocating anything: a raw
    // picture needs every pixel, a run-length one a packet per 128 pixels.
    const UINT bpp = (depth + 7u) / 8u;
    // Sizes are computed in 64 bits so width * height * bpp cannot wrap before the limit check.
    const uint64_t pixelCount = (uint64_t)width * height;
    const uint64_t bufferSize = pixelCount * bpp;
    if (bufferSize > MAX_IMAGE_BYTES) return E_FAIL;
    const bool runLength = imageType & TYPE_RUN_LENGTH;
    // A run-length picture needs at least one header and one pixel per 128 pixels: 256x256 at 3
    // bytes gives 512 packets of 4 bytes, 2048 bytes.
    const uint64_t leastData =
        runLength ? (pixelCount + MAX_PACKET_PIXELS - 1) / MAX_PACKET_PIXELS * (1 + bpp) : bufferSize;

    if (format == D3DFMT_P8) {
        // The map must fit in 256 entries from mapFirst; ConvertColourMap writes only the
        // mapLength entries it covers.
        if (mapFirst + mapLength > 256) return E_FAIL;
        PALETTEENTRY* palette = AllocateWhitePalette();
        if (!palette) return E_OUTOFMEMORY;
        Palette = palette;
        OwnsPalette = TRUE;
        ConvertColourMap(colourMap, mapLength, mapEntryBits, palette + mapFirst);
    }

    Format = format;
    Pitch = width * bpp;
    Rect = RECT{0, 0, (LONG)width, (LONG)height};
    if (!in.Has(leastData)) return E_FAIL;

    // A raw picture stored top row first and left to right already matches the buffer layout, so
    // Pixels points into the input without copying and OwnsPixels is not set; the loader then
    // keeps a mapped file open.
    const bool inPlace = !runLength && (descriptor & DESCRIPTOR_TOP_TO_BOTTOM) &&
                         !(descriptor & DESCRIPTOR_RIGHT_TO_LEFT);
    if (inPlace) {
        Pixels = (BYTE*)in.Current();
        return S_OK;
    }

    BYTE* pixels = AllocateImageBytes(bufferSize);
    if (!pixels) return E_OUTOFMEMORY;
    Pixels = pixels;
    OwnsPixels = TRUE;
    // The writer places rows and columns from the descriptor bits, so both decoders walk only
    // storage order.
    const TgaPixelWriter writer(pixels, width, height, bpp, descriptor);
    return runLength ? DecodeRunLength(in, writer, width, height, bpp) : DecodeRaw(in, writer, width, height, bpp);
}
