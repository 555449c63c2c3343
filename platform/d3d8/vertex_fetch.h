// Reading the vertices of a draw call into clip space (or screen space for
// pre-transformed formats), with their colours, coordinates and point sizes.
#pragma once

#include <vector>

#include "platform/d3d8/device_state.h"
#include "platform/d3d8/raster_types.h"
#include "platform/d3d8/vertex_format.h"

namespace d3dsw {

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

// Reads `count` vertices; eye distances only when asked (point scaling).
void FetchVertices(const DeviceState& state, const DrawCall& call, UINT count, GeometryScratch* scratch,
                   bool wantEyeDistance);

}  // namespace d3dsw
