// Scan conversion with Direct3D's rules: pixel centres on integer
// coordinates and the top-left fill rule, so triangles sharing an edge never
// draw a pixel twice and never leave a gap.
#pragma once

#include "platform/d3d8/pixel_pipeline.h"
#include "platform/d3d8/raster_types.h"

namespace d3dsw {

// Draws the triangle whatever its winding; culling is the caller's. Vertex
// positions must lie within the guard band (|x|, |y| < 2^19).
void RasterizeTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const ScreenRect& clip,
                       const PixelSetup& setup);

// The guard band: positions beyond it must be clipped away first.
constexpr float GUARD_BAND_LIMIT = 524288.0f;

}  // namespace d3dsw
