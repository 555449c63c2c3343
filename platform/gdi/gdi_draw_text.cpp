// DrawTextA (Windows-1252) and DrawTextW (UTF-16) into a memory context.
#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi_api.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_paint.h"

namespace gdi {
namespace {

// One layout per thread, reused by DrawTextA and DrawTextW, so each call overwrites the previous
// text.
TextLayout& ScratchLayout() {
    static thread_local TextLayout layout;
    return layout;
}

std::shared_ptr<FontFace> FaceOf(FontObject& font) {
    // Realised once and kept on the font object; if realisation fails, the next draw tries again.
    if (!font.face) font.face = FontFace::Realise(font.logFont);  // stock fonts realise late
    return font.face;
}

// 64-bit arithmetic keeps extreme rectangles from overflowing; centring 30 pixels in 0..100 gives
// a left edge of 35.
int64_t LineLeft(const RECT& box, int width, UINT format) {
    if (format & DT_RIGHT) return (int64_t)box.right - width;
    if (format & DT_CENTER) return ((int64_t)box.left + box.right - width) >> 1;
    return box.left;
}

// GDI aligns vertically only single lines.
int64_t TextTop(const RECT& box, int height, UINT format) {
    if (!(format & DT_SINGLELINE)) return box.top;
    if (format & DT_BOTTOM) return (int64_t)box.bottom - height;
    // Bottom and vertical-centre alignment apply only with DT_SINGLELINE; for 20 pixels in 0..100,
    // DT_VCENTER gives a top of 40.
    if (format & DT_VCENTER) return ((int64_t)box.top + box.bottom - height) >> 1;
    return box.top;
}

void PaintBar(const Canvas& canvas, int64_t left, int64_t top, int64_t width, int height, uint32_t pixel) {
    FillRectangle(canvas, RECT{ClampToLong(left), ClampToLong(top), ClampToLong(left + width), ClampToLong(top + height)},
                  pixel);
}

void PaintLine(const Canvas& canvas, FontFace& face, const TextLayout& layout, const TextLine& line,
               int64_t left, int64_t top, UINT format, const DeviceContext& dc) {
    const uint32_t textPixel = DibPixel(dc.textColor);
    // The opaque background covers the line's width and the full cell height, and is painted
    // before the glyphs.
    if (dc.bkMode == OPAQUE) PaintBar(canvas, left, top, line.width, face.Height(), DibPixel(dc.bkColor));
    const int64_t baseline = top + face.Ascent();
    // The underline starts UnderlineOffset pixels below the baseline.
    const int64_t underlineTop = baseline + face.UnderlineOffset();
    int64_t pen = left;
    for (size_t i = line.start; i < line.end; ++i) {
        char32_t c = layout.chars[i];
        int advance = CharAdvance(face, c, (int)(pen - left), format);
        const Glyph& glyph = face.GetGlyph(c);
        BlendGlyph(canvas, glyph, pen + glyph.left, baseline - glyph.top, textPixel);
        // Characters marked underlined by the layout get a bar as wide as their own advance.
        if (layout.underlined[i]) PaintBar(canvas, pen, underlineTop, advance, face.UnderlineThickness(), textPixel);
        pen += advance;
    }
    // The whole-line underline and strike-through are painted after the glyphs, so they lie over
    // them.
    if (face.Underline()) PaintBar(canvas, left, underlineTop, line.width, face.UnderlineThickness(), textPixel);
    if (face.StrikeOut())
        PaintBar(canvas, left, baseline - face.StrikeoutOffset(), line.width, face.UnderlineThickness(), textPixel);
}

int DrawLaidOutText(HDC handle, RECT* rect, UINT format, TextLayout& layout) {
    std::shared_ptr<DeviceContext> dc = LookupAs<DeviceContext>(handle, ObjectKind::DeviceContext);
    if (!dc || !rect || !dc->font) return 0;
    std::shared_ptr<FontFace> face = FaceOf(*dc->font);
    if (!face) return 0;

    const RECT box = *rect;
    // The layout wraps to the box width, clamped to a long.
    LayOutText(*face, format, (int)ClampToLong((int64_t)box.right - box.left), layout);
    const int lineHeight = face->Height();
    const int64_t textHeight = (int64_t)layout.lines.size() * lineHeight;
    const int64_t top = TextTop(box, (int)ClampToLong(textHeight), format);
    // The return value is the text bottom relative to box.top; a centred 20-pixel line in 0..100
    // returns 60.
    const int result = (int)ClampToLong(top + textHeight - box.top);

    // DT_CALCRECT only updates right and bottom to the measured size and paints nothing.
    if (format & DT_CALCRECT) {
        rect->right = ClampToLong((int64_t)box.left + layout.width);
        rect->bottom = ClampToLong((int64_t)box.top + textHeight);
        return result;
    }
    // Without a selected bitmap there is nowhere to paint, but the height is still returned.
    if (!dc->bitmap) return result;

    BitmapObject& bitmap = *dc->bitmap;
    Canvas canvas{bitmap, RECT{0, 0, bitmap.width, bitmap.height}};
    // Painting is always clipped to the bitmap, and to the box as well unless DT_NOCLIP is set.
    if (!(format & DT_NOCLIP)) {
        canvas.clip.left = std::max(canvas.clip.left, box.left);
        canvas.clip.top = std::max(canvas.clip.top, box.top);
        canvas.clip.right = std::min(canvas.clip.right, box.right);
        canvas.clip.bottom = std::min(canvas.clip.bottom, box.bottom);
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        int64_t lineTop = top + (int64_t)i * lineHeight;
        // Lines start at increasing tops, so the first line below the clip ends the loop, while
        // lines above it are skipped.
        if (lineTop >= canvas.clip.bottom) break;
        if (lineTop + lineHeight <= canvas.clip.top) continue;
        const TextLine& line = layout.lines[i];
        PaintLine(canvas, *face, layout, line, LineLeft(box, line.width, format), lineTop, format, *dc);
    }
    return result;
}

}  // namespace
}  // namespace gdi

int DrawTextA(HDC dc, LPCSTR text, int count, RECT* rect, UINT format) {
    // A null text or rectangle returns 0 before any decoding.
    if (!text || !rect) return 0;
    gdi::TextLayout& layout = gdi::ScratchLayout();
    gdi::DecodeWindows1252(text, count, layout);
    return gdi::DrawLaidOutText(dc, rect, format, layout);
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    if (!text || !rect) return 0;
    gdi::TextLayout& layout = gdi::ScratchLayout();
    gdi::DecodeUtf16(text, count, layout);
    return gdi::DrawLaidOutText(dc, rect, format, layout);
}
