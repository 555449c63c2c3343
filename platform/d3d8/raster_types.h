// Vertices between the geometry stage and the rasteriser.
#pragma once

namespace d3dsw {

// Interpolated attributes: diffuse colour (0..255 per channel) and the
// texture coordinates stages 0 and 1 read.
enum Attribute { ATTR_R, ATTR_G, ATTR_B, ATTR_A, ATTR_U0, ATTR_V0, ATTR_U1, ATTR_V1, ATTR_COUNT };

// Clip space (x, y, z, w) for transformed vertices; screen space (x, y, z, 1)
// for pre-transformed ones while they are clipped.
struct ClipVertex {
    float position[4];
    float rhw;  // pre-transformed vertices carry their own
    float attr[ATTR_COUNT];
};

// Screen position with pixel centres on integer coordinates.
struct ScreenVertex {
    float x, y, z, rhw;
    float attr[ATTR_COUNT];
};

struct ScreenRect {
    int left, top, right, bottom;  // right and bottom exclusive
};

}  // namespace d3dsw
