// Painting into a DIB section: solid rectangles and antialiased glyphs,
// always clipped to the canvas's clip rectangle.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"

namespace gdi {

struct Glyph;

struct Canvas {
    BitmapObject& bitmap;
    RECT clip;  // inside the bitmap
};

// A DIB pixel (0x00RRGGBB) for a COLORREF (0x00BBGGRR).
inline uint32_t DibPixel(COLORREF color) {
    return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// Positions are formed in 64 bits so huge rectangles cannot wrap around.
inline LONG ClampToLong(int64_t v) { return (LONG)(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

void FillRectangle(const Canvas& canvas, RECT area, uint32_t pixel);
// Blends the glyph's coverage in the given colour over the canvas, with its
// top-left corner at (x, y).
void BlendGlyph(const Canvas& canvas, const Glyph& glyph, int64_t x, int64_t y, uint32_t pixel);

}  // namespace gdi
