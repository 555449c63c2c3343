/*
 * Rebuilds a vertex colour with a new alpha by turning each channel into a 0-to-1 float and back
 * into a byte.
 */
#include "demo/vertex_color.h"

namespace {
constexpr float kByteToUnit = 0.003921569f;  // 1/255 in single precision

float ChannelToUnit(D3DCOLOR color, int shift) {
    return float((color >> shift) & 0xFFu) * kByteToUnit;
}
}  // namespace

BYTE UnitFloatToByte(float value) {
    if (value >= 1.0f) return 255;
    if (!(value > 0.0f)) return 0;  // also NaN
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, truncated to 128.
    return BYTE(value * 255.0f + 0.5f);
}

D3DCOLOR VertexColorWithAlpha(D3DCOLOR color, float alpha) {
    const DWORD r = UnitFloatToByte(ChannelToUnit(color, 16));
    const DWORD g = UnitFloatToByte(ChannelToUnit(color, 8));
    const DWORD b = UnitFloatToByte(ChannelToUnit(color, 0));
    const DWORD a = UnitFloatToByte(alpha);
    return a << 24 | r << 16 | g << 8 | b;
}
