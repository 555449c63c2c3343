// Windows bitmaps: a BMP file (file header + DIB) or a bare DIB. Pictures keep
// the file's pixel layout so rows are copied unchanged or used in place;
// palettised pictures become P8 with a 256-entry palette.
#include <algorithm>
#include <cstring>

#include "gfxlib/texture/byte_reader.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/image_memory.h"

namespace {

// These are the fixed sizes of the file header and the info header. A V4 header is 108 bytes and
// holds the four channel masks right after the 40-byte info part.
constexpr UINT FILE_HEADER_SIZE = 14;
constexpr UINT INFO_HEADER_SIZE = 40;
constexpr UINT V4_HEADER_SIZE = 108;
constexpr UINT V4_MASKS_OFFSET = 40;

struct BitfieldFormat {
    WORD bitCount;
    DWORD red, green, blue, alpha;
    D3DFORMAT format;
};

// Mask layouts that equal a Direct3D format, so rows can be copied unchanged.
const BitfieldFormat kBitfieldFormats[] = {
    {32, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_X8R8G8B8},
    {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, D3DFMT_A8R8G8B8},
    {24, 0xFF0000, 0xFF00, 0xFF, 0, D3DFMT_R8G8B8},
    {16, 0xFF, 0xFF, 0xFF, 0xFF00, D3DFMT_A8L8},
    {16, 0xF800, 0x7E0, 0x1F, 0, D3DFMT_R5G6B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0, D3DFMT_X1R5G5B5},
    {16, 0x7C00, 0x3E0, 0x1F, 0x8000, D3DFMT_A1R5G5B5},
    {16, 0xF00, 0xF0, 0xF, 0xF000, D3DFMT_A4R4G4B4},
    {16, 0xE0, 0x1C, 3, 0xFF00, D3DFMT_A8R3G3B2},
};

// Used without BI_BITFIELDS: palettised depths become P8 at one byte per pixel, 16-bit is read as
// 5-5-5, and 24-bit and 32-bit are read as plain RGB.
D3DFORMAT FormatForBitCount(WORD bitCount) {
    switch (bitCount) {
        case 1:
        case 4:
        case 8: return D3DFMT_P8;
        case 16: return D3DFMT_X1R5G5B5;
        case 24: return D3DFMT_R8G8B8;
        case 32: return D3DFMT_X8R8G8B8;
        default: return D3DFMT_UNKNOWN;
    }
}

// The masks are red, green, blue and alpha as four little-endian DWORDs, and only an exact match
// in the table is accepted.
D3DFORMAT FormatForMasks(WORD bitCount, const BYTE* masks) {
    const DWORD red = LoadLE32(masks), green = LoadLE32(masks + 4);
    const DWORD blue = LoadLE32(masks + 8), alpha = LoadLE32(masks + 12);
    for (const BitfieldFormat& row : kBitfieldFormats) {
        if (row.bitCount == bitCount && row.red == red && row.green == green && row.blue == blue &&
            row.alpha == alpha)
            return row.format;
    }
    return D3DFMT_UNKNOWN;
}

// Bits are read from most to least significant: pixel 0 is bit 7 of byte 0, and pixel 9 is bit 6
// of byte 1.
void UnpackRow1(const BYTE* src, BYTE* dst, UINT width) {
    for (UINT i = 0; i < width; i++) dst[i] = (src[i >> 3] >> (7 - (i & 7))) & 1;
}

// The high nibble comes first, so byte 0xAB gives pixels 0x0A and 0x0B.
void UnpackRow4(const BYTE* src, BYTE* dst, UINT width) {
    for (UINT i = 0; i < width; i++) dst[i] = (i & 1) ? (src[i >> 1] & 0x0F) : (src[i >> 1] >> 4);
}

// Writes `count` pixels alternating the high and low nibble of `value`, high first.
void FillNibbles(BYTE* dst, UINT count, BYTE value) {
    const BYTE high = value >> 4, low = value & 0x0F;
    for (UINT i = 0; i < count; i++) dst[i] = (i & 1) ? low : high;
}

// Run-length decoding of a bottom-up picture into a cleared buffer. Runs and
// deltas that leave the picture are clipped; a stream cut short ends the
// decoding, leaving the rest of the picture as it is.
void DecodeRunLength(ByteReader in, bool fourBit, BYTE* pixels, UINT pitch, UINT rowBytes,
                     UINT height) {
    // The picture is bottom-up, so the first stream row fills the last buffer row.
    int64_t row = (int64_t)height - 1;
    UINT x = 0;  // kept <= rowBytes: nothing right of the row is written
    while (row >= 0) {
        const BYTE* command = in.Take(2);
        if (!command) return;
        const UINT n = command[0], c = command[1];
        BYTE* line = pixels + (size_t)row * pitch;
        if (n > 0) {  // encoded run
            // The run is clipped to what is left of the row. Once x reaches rowBytes, further runs
            // on that row write nothing until an end of line.
            const UINT count = std::min(n, rowBytes - x);
            if (fourBit)
                FillNibbles(line + x, count, (BYTE)c);
            else
                std::memset(line + x, (int)c, count);
            x += count;
        } else if (c == 0) {  // end of line
            row--;
            x = 0;
        } else if (c == 1) {  // end of bitmap
            return;
        } else if (c == 2) {  // delta
            const BYTE* delta = in.Take(2);
            if (!delta) return;
            // A delta moves right by delta[0] and up the picture, towards lower buffer rows, by
            // delta[1]. Moving past row 0 ends the loop.
            x = std::min(x + delta[0], rowBytes);
            row -= delta[1];
        } else {  // absolute run of c pixels, padded to an even byte count
            // Example: 5 four-bit pixels take 3 bytes, padded to 4; 5 eight-bit pixels take 5
            // bytes, padded to 6. A shorter stream supplies only the pixels present, and then Skip
            // fails and decoding ends.
            const UINT runBytes = fourBit ? (c + 1) / 2 : c;
            const UINT available = std::min(runBytes, in.Remaining());
            const BYTE* run = in.Current();
            const UINT stored = fourBit ? std::min(c, 2 * available) : available;
            const UINT count = std::min(stored, rowBytes - x);
            if (fourBit)
                for (UINT i = 0; i < count; i++) line[x + i] = (i & 1) ? (run[i >> 1] & 0x0F) : (run[i >> 1] >> 4);
            else
                std::memcpy(line + x, run, count);
            x += count;
            if (!in.Skip((runBytes + 1) & ~1u)) return;
        }
    }
}

}  // namespace

// The size field in the file header may not exceed the data given; everything after the 14-byte
// file header is read as a DIB.
HRESULT DecodedImage::ReadBmpFile(const void* data, UINT size) {
    const BYTE* bytes = (const BYTE*)data;
    if (size < FILE_HEADER_SIZE || bytes[0] != 'B' || bytes[1] != 'M') return E_FAIL;
    if (LoadLE32(bytes + 2) > size) return E_FAIL;
    return ReadDib(bytes + FILE_HEADER_SIZE, size - FILE_HEADER_SIZE);
}

HRESULT DecodedImage::ReadDib(const void* data, UINT size) {
    const BYTE* header = (const BYTE*)data;
    if (size < INFO_HEADER_SIZE) return E_FAIL;
    const DWORD headerSize = LoadLE32(header);
    if (headerSize < INFO_HEADER_SIZE) return E_FAIL;
    const LONG width = (LONG)LoadLE32(header + 4);
    const LONG signedHeight = (LONG)LoadLE32(header + 8);
    const WORD planes = LoadLE16(header + 12);
    const WORD bitCount = LoadLE16(header + 14);
    const DWORD compression = LoadLE32(header + 16);

    DWORD colours = LoadLE32(header + 32);
    // A colour count of zero means the full palette for 1, 4 and 8 bits, which is 2, 16 or 256
    // entries.
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    // The colour table follows the header, and the whole table must fit before the pixel data
    // starts.
    const uint64_t pixelOffset = (uint64_t)headerSize + 4ull * colours;
    if (pixelOffset > size) return E_FAIL;
    if (planes != 1) return E_FAIL;
    const bool topDown = signedHeight < 0;
    if (topDown && compression != BI_RGB && compression != BI_BITFIELDS) return E_FAIL;
    // Compression values above BI_BITFIELDS are reported as not implemented rather than as
    // invalid.
    if (compression > BI_BITFIELDS) return E_NOTIMPL;

    D3DFORMAT format;
    if (compression == BI_BITFIELDS) {
        if (headerSize < V4_HEADER_SIZE) return E_FAIL;
        format = FormatForMasks(bitCount, header + V4_MASKS_OFFSET);
    } else {
        format = FormatForBitCount(bitCount);
    }
    if (format == D3DFMT_UNKNOWN) return E_FAIL;

    // Sizes: refuse what a 32-bit buffer cannot hold or the data cannot fill.
    const int64_t height = topDown ? -(int64_t)signedHeight : (int64_t)signedHeight;
    if (width <= 0 || height <= 0 || height > INT32_MAX) return E_FAIL;
    // The output stores one byte per pixel for palettised depths and the file's bytes per pixel
    // otherwise, with rows padded to 4 bytes. Example: width 10 at 4 bits gives rowBytes 10 and
    // pitch 12, while the file row is 5 bytes with a stride of 8.
    const uint64_t outputBytesPerPixel = bitCount <= 8 ? 1 : bitCount / 8;
    const uint64_t rowBytes = (uint64_t)width * outputBytesPerPixel;  // L
    const uint64_t pitch = (rowBytes + 3) & ~3ull;
    if (pitch * (uint64_t)height > MAX_IMAGE_BYTES) return E_FAIL;
    const uint64_t fileRowBytes = ((uint64_t)width * bitCount + 7) / 8;
    const uint64_t fileStride = (fileRowBytes + 3) & ~3ull;  // S
    const bool runLength = compression == BI_RLE8 || compression == BI_RLE4;
    const UINT pixelDataSize = size - (UINT)pixelOffset;
    // The last row needs only its own bytes, not the padding after them.
    if (!runLength && fileStride * (uint64_t)(height - 1) + fileRowBytes > pixelDataSize) return E_FAIL;

    if (format == D3DFMT_P8) {
        // Palette entries past the file's table keep their values from AllocateWhitePalette; each
        // table entry is stored as blue, green, red and reserved.
        PALETTEENTRY* palette = AllocateWhitePalette();
        if (!palette) return E_OUTOFMEMORY;
        Palette = palette;
        OwnsPalette = TRUE;
        const BYTE* table = header + headerSize;
        const UINT defined = std::min<DWORD>(colours, 256);
        for (UINT i = 0; i < defined; i++) {
            palette[i].peRed = table[4 * i + 2];
            palette[i].peGreen = table[4 * i + 1];
            palette[i].peBlue = table[4 * i];
        }
    }

    Format = format;
    Pitch = (UINT)pitch;
    Rect = RECT{0, 0, width, (LONG)height};
    const BYTE* pixelData = header + pixelOffset;
    // Top-down pictures of 8 bits or more already have the output layout (the same row bytes and
    // 4-byte pitch), so Pixels points into the caller's data, which must outlive this image.
    if (topDown && bitCount >= 8) {
        Pixels = (BYTE*)pixelData;
        return S_OK;
    }

    const uint64_t bufferSize = pitch * (uint64_t)height;
    // Run-length output starts cleared, because the stream may skip pixels or end early.
    BYTE* pixels = runLength ? AllocateClearedImageBytes(bufferSize) : AllocateImageBytes(bufferSize);
    if (!pixels) return E_OUTOFMEMORY;
    Pixels = pixels;
    OwnsPixels = TRUE;

    if (runLength) {
        DecodeRunLength(ByteReader(pixelData, pixelDataSize), compression == BI_RLE4, pixels, Pitch,
                        (UINT)rowBytes, (UINT)height);
        return S_OK;
    }
    const UINT rows = (UINT)height;
    for (UINT k = 0; k < rows; k++) {
        const BYTE* src = pixelData + (size_t)k * fileStride;
        // Bottom-up files store the last row first, so file row k goes to buffer row rows-1-k.
        BYTE* dst = pixels + (size_t)(topDown ? k : rows - 1 - k) * Pitch;
        if (bitCount == 1)
            UnpackRow1(src, dst, (UINT)width);
        else if (bitCount == 4)
            UnpackRow4(src, dst, (UINT)width);
        else
            std::memcpy(dst, src, (size_t)rowBytes);
        // The pitch padding after each row is set to zero.
        std::memset(dst + rowBytes, 0, (size_t)(pitch - rowBytes));
    }
    return S_OK;
}
