/*
 * Holds one row per format: its kind, bits per pixel, extra and per-channel bit counts, and the
 * substitutable and known flags. FindPixelFormatInfo searches the PIXEL_FORMAT_COUNT listed rows
 * in order and otherwise returns the default row at index PIXEL_FORMAT_COUNT, so callers such as
 * BuildMipChain can dereference the result without a null check. The default row has known 0 and
 * substitutable 0, which sets unlisted formats apart from listed ones.
 */
#include "gfxlib/pixel/pixel_format.h"

namespace {

// Short aliases that keep the table's kind column narrow.
constexpr DWORD RGB = FORMATKIND_RGB;
constexpr DWORD PAL = FORMATKIND_PALETTE;
constexpr DWORD LUM = FORMATKIND_LUMINANCE;
constexpr DWORD SGN = FORMATKIND_SIGNED;

// Order matters: lookups and the format match take the first row that wins.
const PixelFormatInfo FORMAT_TABLE[PIXEL_FORMAT_COUNT + 1] = {
    // format             kind bpp extra alpha red green blue subst known
    {D3DFMT_R8G8B8,        RGB, 24, 0, 0, 8, 8, 8, 0, 1},
    {D3DFMT_A8R8G8B8,      RGB, 32, 0, 8, 8, 8, 8, 1, 1},
    {D3DFMT_X8R8G8B8,      RGB, 32, 0, 0, 8, 8, 8, 1, 1},
    {D3DFMT_R5G6B5,        RGB, 16, 0, 0, 5, 6, 5, 1, 1},
    {D3DFMT_X1R5G5B5,      RGB, 16, 0, 0, 5, 5, 5, 1, 1},
    {D3DFMT_A8P8,          PAL, 16, 0, 8, 8, 8, 8, 1, 1},
    {D3DFMT_P8,            PAL, 8, 0, 8, 8, 8, 8, 1, 1},
    {D3DFMT_A1R5G5B5,      RGB, 16, 0, 1, 5, 5, 5, 1, 1},
    {D3DFMT_A4R4G4B4,      RGB, 16, 0, 4, 4, 4, 4, 1, 1},
    {D3DFMT_R3G3B2,        RGB, 8, 0, 0, 3, 3, 2, 1, 1},
    {D3DFMT_A8,            RGB, 8, 0, 8, 0, 0, 0, 1, 1},
    {D3DFMT_A8R3G3B2,      RGB, 16, 0, 8, 3, 3, 2, 1, 1},
    {D3DFMT_X4R4G4B4,      RGB, 16, 0, 0, 4, 4, 4, 1, 1},
    {D3DFMT_L8,            LUM, 8, 0, 0, 8, 8, 8, 1, 1},
    {D3DFMT_A8L8,          LUM, 16, 0, 8, 8, 8, 8, 1, 1},
    {D3DFMT_A4L4,          LUM, 8, 0, 4, 4, 4, 4, 1, 1},
    {D3DFMT_V8U8,          SGN, 16, 0, 0, 0, 8, 8, 1, 1},
    {D3DFMT_L6V5U5,        SGN, 16, 6, 0, 0, 5, 5, 1, 1},
    {D3DFMT_X8L8V8U8,      SGN, 32, 8, 0, 0, 8, 8, 1, 1},
    {D3DFMT_Q8W8V8U8,      SGN, 32, 0, 8, 8, 8, 8, 1, 1},
    {D3DFMT_V16U16,        SGN, 32, 0, 0, 0, 16, 16, 1, 1},
    {D3DFMT_W11V11U10,     SGN, 32, 0, 0, 11, 11, 10, 1, 1},
    {D3DFMT_UYVY,          RGB, 16, 0, 0, 8, 8, 8, 0, 1},
    {D3DFMT_YUY2,          RGB, 16, 0, 0, 8, 8, 8, 0, 1},
    {D3DFMT_DXT1,          RGB, 16, 0, 1, 5, 6, 5, 0, 1},
    {D3DFMT_DXT2,          RGB, 16, 0, 4, 5, 6, 5, 0, 1},
    {D3DFMT_DXT3,          RGB, 16, 0, 4, 5, 6, 5, 0, 1},
    {D3DFMT_DXT4,          RGB, 16, 0, 3, 5, 6, 5, 0, 1},
    {D3DFMT_DXT5,          RGB, 16, 0, 3, 5, 6, 5, 0, 1},
    // default row: not listed, never substituted
    {D3DFMT_UNKNOWN,       RGB, 32, 0, 8, 8, 8, 8, 0, 0},
};

}  // namespace

// Gives callers indexed access to all rows, the default row included.
const PixelFormatInfo* PixelFormatTable() { return FORMAT_TABLE; }

const PixelFormatInfo* FindPixelFormatInfo(D3DFORMAT format) {
    for (int i = 0; i < PIXEL_FORMAT_COUNT; ++i)
        if (FORMAT_TABLE[i].format == format) return &FORMAT_TABLE[i];
    // An unlisted format, D3DFMT_UNKNOWN included, lands here, since the search stops before the
    // default row.
    return &FORMAT_TABLE[PIXEL_FORMAT_COUNT];
}
