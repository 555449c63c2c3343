// Polygon clipping against planes a·x + b·y + c·z + d·w >= 0.
#pragma once

#include "platform/d3d8/raster_types.h"

namespace d3dsw {

struct ClipPlane {
    float a, b, c, d;
};

// Largest polygon a triangle can become against eight planes.
constexpr int CLIP_POLYGON_LIMIT = 12;

// Clips the polygon in place; returns the new vertex count (0 when nothing is left).
int ClipPolygon(ClipVertex* polygon, int count, const ClipPlane* planes, int planeCount);

// Whether every vertex is inside every plane (no clipping needed).
bool InsideAll(const ClipVertex* vertices, int count, const ClipPlane* planes, int planeCount);

}  // namespace d3dsw
