// The per-frame colour of a particle vertex: its own red, green and blue with
// the point's opacity as alpha.
#pragma once

#include "platform/d3d8/d3d8_types.h"

// 255 at or above 1, 0 at or below 0 (and for NaN), otherwise value x 255 + 0.5
// truncated, in single precision.
BYTE UnitFloatToByte(float value);

// Decodes red, green and blue with the constant 1/255, re-encodes them and puts
// `alpha` in the top byte; red, green and blue come back unchanged.
D3DCOLOR VertexColorWithAlpha(D3DCOLOR color, float alpha);
