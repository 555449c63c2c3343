// Per-pixel work of a draw: texture stages 0 and 1, alpha test, blending and
// the write into the back buffer. Configured once per primitive from the
// device state; spans are shaded without virtual calls.
#pragma once

#include <cstdint>

#include "platform/d3d8/raster_types.h"
#include "platform/d3d8/surface.h"

namespace d3dsw {

struct SamplerSetup {
    const uint32_t* texels;  // null: no texture, reads as opaque white
    int width, height;
    bool linear;
    DWORD addressU, addressV;
    uint32_t border;
};

struct StageSetup {
    DWORD colorOp, colorArg1, colorArg2;
    DWORD alphaOp, alphaArg1, alphaArg2;
    bool usesTexture;
    SamplerSetup sampler;
};

struct PixelSetup {
    int stageCount;  // stages before the first disabled colour operation
    StageSetup stages[2];
    uint32_t textureFactor;
    bool alphaTest;
    DWORD alphaFunc;
    uint32_t alphaRef;
    bool blend;
    DWORD srcBlend, destBlend;
    SurfaceMemory target;
};

// Attribute values at a span's first pixel centre and their change per pixel.
// With perspective, attributes arrive multiplied by rhw, and rhw is interpolated too.
struct SpanAttributes {
    float start[ATTR_COUNT];
    float step[ATTR_COUNT];
    float rhwStart, rhwStep;
    bool perspective;
};

void ShadeSpan(const PixelSetup& setup, int y, int x0, int x1, const SpanAttributes& span);

}  // namespace d3dsw
