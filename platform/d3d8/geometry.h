// From vertex memory to rasterised primitives: fetch, transform, clip,
// project, cull and point-sprite expansion for one draw call.
#pragma once

#include <vector>

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/pixel_pipeline.h"
#include "platform/d3d8/raster_types.h"
#include "platform/d3d8/vertex_format.h"

namespace d3dsw {

class Texture;

struct DrawCall {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    const BYTE* vertices;
    UINT stride;
    VertexFormat format;
};

// Scratch memory kept between draws so drawing does not allocate per frame.
struct GeometryScratch {
    std::vector<ClipVertex> vertices;
    std::vector<float> pointSizes;
    std::vector<float> eyeDistances;
};

void DrawPrimitives(const DeviceState& state, const SurfaceMemory& target, float maxPointSize, const DrawCall& call,
                    GeometryScratch* scratch);

}  // namespace d3dsw
