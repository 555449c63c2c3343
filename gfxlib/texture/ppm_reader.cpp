// Portable pixmaps, "P3" (decimal text samples) and "P6" (byte samples).
// Every picture becomes X8R8G8B8 with its samples scaled to 0..255.
#include <algorithm>

#include "gfxlib/texture/byte_reader.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/image_memory.h"

namespace {

constexpr UINT MAX_P6_MAXVAL = 255;

bool IsPpmSpace(BYTE c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Reads the header and "P3" sample tokens: decimal digits separated by white
// space, with "#" comments up to the line feed wherever a token could start.
// False when the data ends first (also inside a comment) or a token holds a
// character that is not a digit.
bool NextToken(ByteReader& in, DWORD* value) {
    BYTE c;
    for (;;) {
        if (!in.PeekByte(&c)) return false;
        if (IsPpmSpace(c)) {
            in.Skip(1);
        } else if (c == '#') {
            do {
                if (!in.ReadByte(&c)) return false;
            } while (c != '\n');
        } else {
            break;
        }
    }
    DWORD v = 0;
    while (in.PeekByte(&c) && !IsPpmSpace(c)) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (DWORD)(c - '0');  // accumulated in 32 bits
        in.Skip(1);
    }
    *value = v;
    return true;
}

// Samples above maxval are clamped to 255.
BYTE ScaleSample(DWORD sample, DWORD maxval) {
    return (BYTE)std::min<uint64_t>((uint64_t)sample * 255 / maxval, 255);
}

void StorePixel(BYTE* dst, BYTE red, BYTE green, BYTE blue) {
    dst[0] = blue;
    dst[1] = green;
    dst[2] = red;
    dst[3] = 0xFF;
}

}  // namespace

HRESULT DecodedImage::ReadPpm(const void* data, UINT size) {
    const BYTE* bytes = (const BYTE*)data;
    if (size <= 2 || bytes[0] != 'P' || (bytes[1] != '3' && bytes[1] != '6')) return E_FAIL;
    const bool text = bytes[1] == '3';
    ByteReader in(data, size);
    in.Skip(2);

    DWORD width, height, maxval;
    if (!NextToken(in, &width) || width == 0) return E_FAIL;
    if (!NextToken(in, &height) || height == 0) return E_FAIL;
    const uint64_t pixelCount = (uint64_t)width * height;
    if (pixelCount * 4 > MAX_IMAGE_BYTES) return E_FAIL;
    Format = D3DFMT_X8R8G8B8;
    Pitch = width * 4;
    Rect = RECT{0, 0, (LONG)width, (LONG)height};
    if (!NextToken(in, &maxval) || maxval == 0) return E_FAIL;

    // The data must be able to hold every sample before the buffer is made:
    // three bytes per pixel, or for text at least a digit and a separator per sample.
    if (!text) {
        if (maxval > MAX_P6_MAXVAL) return E_FAIL;
        BYTE c;
        if (in.Remaining() > 1 && in.PeekByte(&c) && c == '\r') in.Skip(1);
        if (!in.Skip(1) || !in.Has(pixelCount * 3)) return E_FAIL;
    } else if (!in.Has(pixelCount * 6 - 1)) {
        return E_FAIL;
    }

    BYTE* pixels = AllocateImageBytes(pixelCount * 4);
    if (!pixels) return E_OUTOFMEMORY;
    Pixels = pixels;
    OwnsPixels = TRUE;
    BYTE* const end = pixels + pixelCount * 4;

    if (!text) {
        BYTE scale[256];
        for (UINT s = 0; s < 256; s++) scale[s] = ScaleSample(s, maxval);
        for (const BYTE* src = in.Current(); pixels < end; pixels += 4, src += 3)
            StorePixel(pixels, scale[src[0]], scale[src[1]], scale[src[2]]);
        return S_OK;
    }
    for (; pixels < end; pixels += 4) {
        DWORD r, g, b;
        if (!NextToken(in, &r) || !NextToken(in, &g) || !NextToken(in, &b)) return E_FAIL;
        StorePixel(pixels, ScaleSample(r, maxval), ScaleSample(g, maxval), ScaleSample(b, maxval));
    }
    return S_OK;
}
