// DirectDraw surface files: 2D pictures and cube maps with their stored mip
// levels, in the DXT formats or six uncompressed ones. Nothing is copied: every
// level record points into the file data.
#include <climits>
#include <cstdint>

#include "gfxlib/texture/byte_reader.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/image_memory.h"

namespace {

constexpr DWORD kDdsMagic = 0x20534444;  // "DDS "
constexpr UINT kHeaderSize = 4 + 124;    // magic + surface description

// Field offsets in the file (magic included).
constexpr UINT kHeightOffset = 4 + 8;
constexpr UINT kWidthOffset = 4 + 12;
constexpr UINT kMipCountOffset = 4 + 24;
constexpr UINT kPixelFlagsOffset = 4 + 76;
constexpr UINT kFourCCOffset = 4 + 80;
constexpr UINT kBitCountOffset = 4 + 84;
constexpr UINT kGreenMaskOffset = 4 + 92;
constexpr UINT kAlphaMaskOffset = 4 + 100;
constexpr UINT kCaps2Offset = 4 + 108;

constexpr DWORD DDPF_ALPHAPIXELS = 0x1;
constexpr DWORD DDPF_RGB = 0x40;
constexpr DWORD DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;

DWORD LoadDword(const BYTE* data, UINT offset) { return LoadLE32(data + offset); }

struct UncompressedRow {
    DWORD flags;
    DWORD bitCount;
    UINT maskOffset;  // which mask tells the format apart; 0 when none is needed
    DWORD mask;
    D3DFORMAT format;
};

// Tested in this order; the first matching row wins.
constexpr UncompressedRow kUncompressedFormats[] = {
    {DDPF_RGB | DDPF_ALPHAPIXELS, 32, kAlphaMaskOffset, 0xFF000000, D3DFMT_A8R8G8B8},
    {DDPF_RGB, 32, 0, 0, D3DFMT_X8R8G8B8},
    {DDPF_RGB, 16, kGreenMaskOffset, 0x7E0, D3DFMT_R5G6B5},
    {DDPF_RGB, 16, kGreenMaskOffset, 0x3E0, D3DFMT_X1R5G5B5},
    {DDPF_RGB | DDPF_ALPHAPIXELS, 16, kAlphaMaskOffset, 0x8000, D3DFMT_A1R5G5B5},
    {DDPF_RGB | DDPF_ALPHAPIXELS, 16, kAlphaMaskOffset, 0xF000, D3DFMT_A4R4G4B4},
};

D3DFORMAT ChooseFormat(const BYTE* data) {
    DWORD fourCC = LoadDword(data, kFourCCOffset);
    if (fourCC == D3DFMT_DXT1 || fourCC == D3DFMT_DXT2 || fourCC == D3DFMT_DXT3 ||
        fourCC == D3DFMT_DXT4 || fourCC == D3DFMT_DXT5)
        return (D3DFORMAT)fourCC;
    DWORD flags = LoadDword(data, kPixelFlagsOffset);
    DWORD bitCount = LoadDword(data, kBitCountOffset);
    for (const UncompressedRow& row : kUncompressedFormats) {
        if (flags != row.flags || bitCount != row.bitCount) continue;
        if (row.maskOffset == 0 || LoadDword(data, row.maskOffset) == row.mask) return row.format;
    }
    return D3DFMT_UNKNOWN;
}

// Pitch and byte count of one level, in 64 bits so that no size wraps.
struct LevelSize {
    uint64_t pitch;
    uint64_t bytes;
};

LevelSize MeasureLevel(D3DFORMAT format, uint64_t width, uint64_t height) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return {4 * width, 4 * width * height};
    case D3DFMT_DXT1:
        return {(width + 3) / 4 * 8, (width + 3) / 4 * 8 * ((height + 3) / 4)};
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        return {(width + 3) / 4 * 16, (width + 3) / 4 * 16 * ((height + 3) / 4)};
    default:  // the four 16-bit formats
        return {2 * width, 2 * width * height};
    }
}

UINT HalveSide(UINT side) { return side > 1 ? side / 2 : side; }

}  // namespace

HRESULT DecodedImage::ReadDds(const void* data, UINT size) {
    const BYTE* bytes = (const BYTE*)data;
    if (size < kHeaderSize || LoadDword(bytes, 0) != kDdsMagic) return E_FAIL;

    UINT height = LoadDword(bytes, kHeightOffset);
    UINT width = LoadDword(bytes, kWidthOffset);
    Rect.left = 0;
    Rect.top = 0;
    Rect.right = (LONG)width;
    Rect.bottom = (LONG)height;
    // An empty picture, or one whose sides do not fit the rectangle's signed fields.
    if (width == 0 || height == 0 || width > (UINT)INT_MAX || height > (UINT)INT_MAX) return E_FAIL;

    DWORD cubeBits = LoadDword(bytes, kCaps2Offset) & DDSCAPS2_CUBEMAP_ALLFACES;
    if (cubeBits != 0 && cubeBits != DDSCAPS2_CUBEMAP_ALLFACES) return E_FAIL;
    UINT faces = cubeBits ? 6 : 1;
    UINT levels = LoadDword(bytes, kMipCountOffset);
    if (levels == 0) levels = 1;

    D3DFORMAT format = ChooseFormat(bytes);
    if (format == D3DFMT_UNKNOWN) return E_FAIL;

    const BYTE* next = bytes + kHeaderSize;
    uint64_t remaining = size - kHeaderSize;
    DecodedImage* faceHead = this;
    for (UINT face = 0; face < faces; ++face) {
        if (face > 0) {
            faceHead->NextFace = NewImageRecord();
            if (!faceHead->NextFace) return E_OUTOFMEMORY;
            faceHead = faceHead->NextFace;
        }
        DecodedImage* level = faceHead;
        UINT w = width, h = height;
        for (UINT index = 0; index < levels; ++index) {
            if (index > 0) {
                level->NextLevel = NewImageRecord();
                if (!level->NextLevel) return E_OUTOFMEMORY;
                level = level->NextLevel;
            }
            LevelSize levelSize = MeasureLevel(format, w, h);
            level->Format = format;
            level->Pixels = (BYTE*)next;
            level->Pitch = (UINT)levelSize.pitch;
            level->Rect.left = 0;
            level->Rect.top = 0;
            level->Rect.right = (LONG)w;
            level->Rect.bottom = (LONG)h;
            // Also refuses a pitch beyond 32 bits, since it cannot be smaller than the level.
            if (levelSize.bytes > remaining) return E_FAIL;
            next += levelSize.bytes;
            remaining -= levelSize.bytes;
            w = HalveSide(w);
            h = HalveSide(h);
        }
    }
    return S_OK;
}
