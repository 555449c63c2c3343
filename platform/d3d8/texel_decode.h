// Turns a texture level into 0xAARRGGBB texels for the sampler.
#pragma once

#include <cstdint>

#include "platform/d3d8/surface.h"

namespace d3dsw {

// Writes width x height texels, row by row without padding. Formats the
// rasteriser cannot sample decode as opaque white; false tells so.
bool DecodeLevelToArgb(const SurfaceMemory& level, uint32_t* out);

}  // namespace d3dsw
