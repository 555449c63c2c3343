/*
 * Writes pixels into a bitmap through a Canvas, clipping every operation to the canvas's clip
 * rectangle first. FillRectangle stores one pixel value across the visible rows. BlendGlyph mixes
 * a glyph's 8-bit coverage into the target channel by channel. It skips zero coverage and stores
 * the colour as is at full coverage. Rows are reached through BitmapObject::Row, so bottom-up
 * bitmaps need no special case.
 */
#include "platform/gdi/text_paint.h"

#include <algorithm>

#include "platform/gdi/font_face.h"

namespace gdi {
namespace {

// Exact rounding of v / 255 for v <= 255 * 255.
inline uint32_t Divide255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Each channel is background times (255 - c) plus foreground times c, divided by 255 with
// rounding. For background 0, foreground 255 and coverage 128: 32640 becomes (32768 + 128) >> 8 =
// 128.
inline uint32_t Blend(uint32_t background, uint32_t foreground, uint32_t coverage) {
    uint32_t inverse = 255 - coverage;
    uint32_t r = Divide255(((background >> 16) & 0xFF) * inverse + ((foreground >> 16) & 0xFF) * coverage);
    uint32_t g = Divide255(((background >> 8) & 0xFF) * inverse + ((foreground >> 8) & 0xFF) * coverage);
    uint32_t b = Divide255((background & 0xFF) * inverse + (foreground & 0xFF) * coverage);
    return (r << 16) | (g << 8) | b;
}

bool Intersect(const RECT& a, const RECT& b, RECT& out) {
    out.left = std::max(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.right = std::min(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
    // Edges that touch or cross give an empty result, so callers skip work on zero-area
    // rectangles.
    return out.left < out.right && out.top < out.bottom;
}

}  // namespace

void FillRectangle(const Canvas& canvas, RECT area, uint32_t pixel) {
    RECT visible;
    if (!Intersect(area, canvas.clip, visible)) return;
    for (int y = visible.top; y < visible.bottom; ++y)
        std::fill(canvas.bitmap.Row(y) + visible.left, canvas.bitmap.Row(y) + visible.right, pixel);
}

void BlendGlyph(const Canvas& canvas, const Glyph& glyph, int64_t x, int64_t y, uint32_t pixel) {
    if (glyph.width == 0 || glyph.height == 0) return;
    // The far edges are formed in 64 bits and then clamped, so a glyph placed far off the bitmap
    // still yields a valid rectangle that Intersect then rejects.
    RECT area{ClampToLong(x), ClampToLong(y), ClampToLong(x + glyph.width), ClampToLong(y + glyph.height)};
    RECT visible;
    if (!Intersect(area, canvas.clip, visible)) return;
    for (int row = visible.top; row < visible.bottom; ++row) {
        // The visible area lies inside the glyph's area, so row - y and column - x stay within the
        // glyph's height and width.
        const uint8_t* coverage = glyph.coverage.data() + (size_t)(row - y) * glyph.width;
        uint32_t* target = canvas.bitmap.Row(row);
        for (int column = visible.left; column < visible.right; ++column) {
            uint32_t c = coverage[column - x];
            if (c == 0) continue;
            target[column] = c == 255 ? pixel : Blend(target[column], pixel, c);
        }
    }
}

}  // namespace gdi
