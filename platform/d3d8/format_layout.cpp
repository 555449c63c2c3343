/*
 * Maps a texture format to the size of its pixel block, and from that works out the byte pitch and
 * size of one mip level and the length of a full mip chain. FindFormatLayout looks the format up
 * in a fixed table. ComputeLevelLayout rounds the dimensions up to whole blocks and pads the rows
 * of one-pixel-wide blocks.
 */
#include "platform/d3d8/format_layout.h"

namespace d3dsw {

namespace {

struct FormatRow {
    D3DFORMAT format;
    FormatLayout layout;
};

const FormatRow FORMAT_ROWS[] = {
    {D3DFMT_R8G8B8, {1, 1, 3}},   {D3DFMT_A8R8G8B8, {1, 1, 4}},  {D3DFMT_X8R8G8B8, {1, 1, 4}},
    {D3DFMT_R5G6B5, {1, 1, 2}},   {D3DFMT_X1R5G5B5, {1, 1, 2}},  {D3DFMT_A1R5G5B5, {1, 1, 2}},
    {D3DFMT_A4R4G4B4, {1, 1, 2}}, {D3DFMT_R3G3B2, {1, 1, 1}},    {D3DFMT_A8, {1, 1, 1}},
    {D3DFMT_A8R3G3B2, {1, 1, 2}}, {D3DFMT_X4R4G4B4, {1, 1, 2}},  {D3DFMT_A8P8, {1, 1, 2}},
    {D3DFMT_P8, {1, 1, 1}},       {D3DFMT_L8, {1, 1, 1}},        {D3DFMT_A8L8, {1, 1, 2}},
    {D3DFMT_A4L4, {1, 1, 1}},     {D3DFMT_V8U8, {1, 1, 2}},      {D3DFMT_L6V5U5, {1, 1, 2}},
    {D3DFMT_X8L8V8U8, {1, 1, 4}}, {D3DFMT_Q8W8V8U8, {1, 1, 4}},  {D3DFMT_V16U16, {1, 1, 4}},
    {D3DFMT_W11V11U10, {1, 1, 4}}, {D3DFMT_UYVY, {2, 1, 4}},     {D3DFMT_YUY2, {2, 1, 4}},
    {D3DFMT_DXT1, {4, 4, 8}},     {D3DFMT_DXT2, {4, 4, 16}},     {D3DFMT_DXT3, {4, 4, 16}},
    {D3DFMT_DXT4, {4, 4, 16}},    {D3DFMT_DXT5, {4, 4, 16}},
};

}  // namespace

// Linear search of the table; `*layout` is left untouched when the format is not listed.
bool FindFormatLayout(D3DFORMAT format, FormatLayout* layout) {
    for (const FormatRow& row : FORMAT_ROWS) {
        if (row.format == format) {
            *layout = row.layout;
            return true;
        }
    }
    return false;
}

LevelLayout ComputeLevelLayout(const FormatLayout& format, UINT width, UINT height) {
    const uint64_t blocksAcross = (uint64_t(width) + format.blockWidth - 1) / format.blockWidth;
    const uint64_t blocksDown = (uint64_t(height) + format.blockHeight - 1) / format.blockHeight;
    uint64_t pitch = blocksAcross * format.blockBytes;
    if (format.blockWidth == 1) pitch = (pitch + 3) & ~uint64_t(3);
    LevelLayout level;
    level.width = width;
    level.height = height;
    // Only the pitch is saturated to a UINT; size keeps the unclamped 64-bit pitch.
    level.pitch = pitch > 0xFFFFFFFFu ? 0xFFFFFFFFu : UINT(pitch);
    level.size = pitch * blocksDown;
    return level;
}

// 256x64 halves 256 eight times, so 9 levels; 0x0 and 1x1 give 1.
UINT FullMipCount(UINT width, UINT height) {
    UINT largest = width > height ? width : height;
    UINT count = 1;
    while (largest > 1) {
        largest >>= 1;
        ++count;
    }
    return count;
}

}  // namespace d3dsw
