// Memory device contexts, DIB sections, object selection and text colours.
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/gdi_api.h"
#include "platform/gdi/gdi_objects.h"

namespace {

using namespace gdi;

// Largest DIB section we hand out; larger requests are refused.
constexpr uint64_t kMaxDibBytes = 0x7FFFFFFFu;

// Null unless the handle names a live device context.
std::shared_ptr<DeviceContext> LookupContext(HDC dc) {
    return LookupAs<DeviceContext>(dc, ObjectKind::DeviceContext);
}

// Fonts and brushes simply replace the current one. A bitmap may be selected into only one context
// at a time, which is tracked through selectedInto.
HGDIOBJ SelectInto(DeviceContext& dc, std::shared_ptr<GdiObject> object) {
    void* previous = nullptr;
    switch (object->kind) {
    case ObjectKind::Font:
        previous = HandleOf(dc.font.get());
        dc.font = std::static_pointer_cast<FontObject>(object);
        break;
    case ObjectKind::Brush:
        previous = HandleOf(dc.brush.get());
        dc.brush = std::static_pointer_cast<BrushObject>(object);
        break;
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(object);
        // A bitmap already held by another context is refused, and this context is left unchanged.
        if (bitmap->selectedInto && bitmap->selectedInto != &dc) return nullptr;
        previous = HandleOf(dc.bitmap.get());
        // Clears the outgoing bitmap's back pointer so another context can select it.
        if (dc.bitmap) dc.bitmap->selectedInto = nullptr;
        dc.bitmap = bitmap;
        bitmap->selectedInto = &dc;
        break;
    }
    case ObjectKind::DeviceContext:
        return nullptr;
    }
    return previous;
}

// Sets one of the context's colours and returns the previous one.
COLORREF ReplaceColor(HDC dc, COLORREF DeviceContext::*member, COLORREF color) {
    std::shared_ptr<DeviceContext> context = LookupContext(dc);
    if (!context) return CLR_INVALID;
    COLORREF previous = (*context).*member;
    (*context).*member = color & 0x00FFFFFFu;
    return previous;
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
    // A null dc is allowed; a non-null one must be a live context.
    if (dc && !LookupContext(dc)) return nullptr;
    auto context = std::make_shared<DeviceContext>();
    context->font = std::static_pointer_cast<FontObject>(StockObject(SYSTEM_FONT));
    context->brush = std::static_pointer_cast<BrushObject>(StockObject(WHITE_BRUSH));
    return static_cast<HDC>(RegisterObject(std::move(context)));
}

BOOL DeleteDC(HDC dc) {
    // Checking the kind first keeps this from unregistering a font, brush or bitmap handle.
    if (!LookupContext(dc)) return FALSE;
    return UnregisterObject(dc) ? TRUE : FALSE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Cleared first, so every failure path leaves *bits null.
    if (bits) *bits = nullptr;
    (void)offset;
    if (dc && !LookupContext(dc)) return nullptr;
    // Only 32-bit uncompressed pixels in our own memory are supported.
    if (!info || section || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 ||
        header.biCompression != BI_RGB || header.biPlanes != 1)
        return nullptr;
    int64_t width = header.biWidth;
    // A negative height means top-down rows; only its magnitude sizes the buffer.
    int64_t height = header.biHeight < 0 ? -(int64_t)header.biHeight : header.biHeight;
    // The size is computed in 64 bits, so 32768 x 16384 x 4 = 2^31 is seen and refused instead of
    // wrapping.
    if (width <= 0 || height <= 0 || (uint64_t)width * (uint64_t)height * 4 > kMaxDibBytes)
        return nullptr;

    auto bitmap = std::make_shared<BitmapObject>();
    // calloc zeroes the pixels; the earlier size check keeps the element count in range.
    bitmap->bits = static_cast<uint32_t*>(std::calloc((size_t)(width * height), 4));
    if (!bitmap->bits) return nullptr;
    bitmap->width = (int)width;
    bitmap->height = (int)height;
    // A positive biHeight stores the rows bottom-up.
    bitmap->bottomUp = header.biHeight > 0;
    if (bits) *bits = bitmap->bits;
    return static_cast<HBITMAP>(RegisterObject(std::move(bitmap)));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    std::shared_ptr<DeviceContext> context = LookupContext(dc);
    std::shared_ptr<GdiObject> selected = LookupObject(object);
    if (!context || !selected) return nullptr;
    return SelectInto(*context, std::move(selected));
}

int SetBkMode(HDC dc, int mode) {
    std::shared_ptr<DeviceContext> context = LookupContext(dc);
    // An unknown mode or a bad handle returns 0 and changes nothing.
    if (!context || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int previous = context->bkMode;
    context->bkMode = mode;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF color) { return ReplaceColor(dc, &DeviceContext::bkColor, color); }

COLORREF SetTextColor(HDC dc, COLORREF color) { return ReplaceColor(dc, &DeviceContext::textColor, color); }
