// The GDI object table: fonts, bitmaps, brushes and device contexts behind
// opaque handles. Handles are never reused, so a stale handle is refused
// instead of reaching a newer object.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32/win32_types.h"

namespace gdi {

class FontFace;
struct DeviceContext;

enum class ObjectKind { Font, Bitmap, Brush, DeviceContext };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const ObjectKind kind;
    bool stock = false;  // stock objects ignore DeleteObject
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(ObjectKind::Font) {}
    LOGFONTA logFont{};
    std::shared_ptr<FontFace> face;  // realised at creation; stock fonts on first use
};

// A DIB section: 32-bit pixels 0x00RRGGBB owned by the bitmap.
struct BitmapObject : GdiObject {
    BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
    ~BitmapObject() override;

    uint32_t* Row(int y) const { return bits + (size_t)(bottomUp ? height - 1 - y : y) * width; }

    int width = 0;
    int height = 0;  // always positive; bottomUp tells the row order in memory
    bool bottomUp = false;
    uint32_t* bits = nullptr;
    const DeviceContext* selectedInto = nullptr;  // a bitmap lives in at most one context
};

struct BrushObject : GdiObject {
    explicit BrushObject(COLORREF c) : GdiObject(ObjectKind::Brush), color(c) {}
    COLORREF color;
};

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(ObjectKind::DeviceContext) {}
    ~DeviceContext() override;

    std::shared_ptr<FontObject> font;
    std::shared_ptr<BitmapObject> bitmap;  // null: nothing to draw into
    std::shared_ptr<BrushObject> brush;
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
};

// Adds an object to the table and returns its new handle.
void* RegisterObject(std::shared_ptr<GdiObject> object);
// The live object of a handle, or null for null, stale or foreign handles.
std::shared_ptr<GdiObject> LookupObject(const void* handle);
// Removes a handle from the table; contexts still holding the object keep it alive.
bool UnregisterObject(const void* handle);

template <class T>
std::shared_ptr<T> LookupAs(const void* handle, ObjectKind kind) {
    std::shared_ptr<GdiObject> object = LookupObject(handle);
    if (!object || object->kind != kind) return nullptr;
    return std::static_pointer_cast<T>(object);
}

// The handle a shared object was registered under (for SelectObject's result).
void* HandleOf(const GdiObject* object);

// Stock objects, created on first use.
std::shared_ptr<GdiObject> StockObject(int index);
void* StockHandle(int index);

}  // namespace gdi
