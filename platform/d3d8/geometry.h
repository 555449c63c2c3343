// From vertex memory to rasterised primitives: fetch, transform, clip,
// project, cull and point-sprite expansion for one draw call.
#pragma once

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/pixel_pipeline.h"
#include "platform/d3d8/raster_types.h"
#include "platform/d3d8/vertex_fetch.h"

namespace d3dsw {

class Texture;

void DrawPrimitives(const DeviceState& state, const SurfaceMemory& target, float maxPointSize, const DrawCall& call,
                    GeometryScratch* scratch);

}  // namespace d3dsw
