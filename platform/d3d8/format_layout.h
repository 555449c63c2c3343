// Memory layout of the formats a texture or back buffer can have: every
// format is a grid of blocks (1x1 pixels, 2x1 YUV pairs, 4x4 DXT blocks).
#pragma once

#include <cstdint>

#include "platform/d3d8/d3d8_types.h"

namespace d3dsw {

struct FormatLayout {
    UINT blockWidth;
    UINT blockHeight;
    UINT blockBytes;
};

// False for formats a texture cannot have.
bool FindFormatLayout(D3DFORMAT format, FormatLayout* layout);

// Rows of pixel formats start on 4-byte boundaries; block rows are packed.
struct LevelLayout {
    UINT width;
    UINT height;
    UINT pitch;      // bytes from one row (of blocks) to the next
    uint64_t size;   // bytes of the whole level
};

LevelLayout ComputeLevelLayout(const FormatLayout& format, UINT width, UINT height);

// Levels of a full chain down to 1x1.
UINT FullMipCount(UINT width, UINT height);

}  // namespace d3dsw
