// The flexible vertex formats the device draws: where each element sits.
#pragma once

#include "platform/d3d8/d3d8_types.h"

namespace d3dsw {

constexpr UINT NO_ELEMENT = 0xFFFFFFFFu;

struct VertexFormat {
    bool pretransformed;  // XYZRHW: screen position and reciprocal w
    UINT stride;
    UINT pointSize;       // byte offsets, NO_ELEMENT when absent
    UINT diffuse;
    UINT texCoordCount;
    UINT texCoord[8];
};

// False for formats the device does not draw: no position, blend weights,
// reserved bits or more than eight texture coordinate sets.
bool ParseVertexFormat(DWORD fvf, VertexFormat* format);

}  // namespace d3dsw
