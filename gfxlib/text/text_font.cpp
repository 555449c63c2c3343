/*
 * Implements the reference-counted TextFont. The creation functions build it from a LOGFONTA, and
 * Initialize obtains the device's shared TextRasterizer, a GDI font made from the description, and
 * one device reference. Begin, End and both draw methods forward to the rasterizer, passing this
 * font's handle and whether the text is UTF-16.
 */
#include "gfxlib/text/text_font.h"

#include <new>

#include "gfxlib/text/text_rasterizer.h"

// {6B1E3F52-9C4D-4E7A-B1A8-5D2C7E90F413}
const GUID IID_TextFont = {0x6b1e3f52, 0x9c4d, 0x4e7a, {0xb1, 0xa8, 0x5d, 0x2c, 0x7e, 0x90, 0xf4, 0x13}};

// Null members let the destructor release only what Initialize actually obtained.
TextFont::TextFont() : refCount(1), font(nullptr), logFont(), rasterizer(nullptr), device(nullptr) {}

TextFont::~TextFont() {
    if (font) DeleteObject(font);
    if (rasterizer) rasterizer->Release();
    if (device) device->Release();
}

HRESULT TextFont::Initialize(IDirect3DDevice8* newDevice, const LOGFONTA* description) {
    if (!newDevice || !description) return D3DERR_INVALIDCALL;
    // The rasterizer is acquired first. If font creation fails afterwards, Release of the
    // half-built object drops this rasterizer reference in the destructor.
    HRESULT hr = AcquireTextRasterizer(newDevice, &rasterizer);
    if (FAILED(hr)) return hr;
    // This copy serves GetFontDescription, so the GDI font is never queried again.
    logFont = *description;
    font = CreateFontIndirectA(description);
    // The device reference is taken last, so every earlier failure leaves device null and the
    // destructor skips it.
    if (!font) return E_OUTOFMEMORY;
    device = newDevice;
    device->AddRef();
    return S_OK;
}

HRESULT TextFont::QueryInterface(REFIID riid, void** object) {
    if (!object) return D3DERR_INVALIDCALL;
    if (riid == IID_IUnknown || riid == IID_TextFont) {
        *object = this;
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TextFont::AddRef() { return ++refCount; }

ULONG TextFont::Release() {
    ULONG count = --refCount;
    if (count == 0) delete this;
    return count;
}

HRESULT TextFont::GetDevice(IDirect3DDevice8** out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = device;
    device->AddRef();
    return S_OK;
}

HRESULT TextFont::GetFontDescription(LOGFONTA* description) {
    if (!description) return D3DERR_INVALIDCALL;
    *description = logFont;
    return S_OK;
}

HRESULT TextFont::Begin() { return rasterizer->Begin(); }

HRESULT TextFont::End() { return rasterizer->End(); }

INT TextFont::DrawTextNarrow(LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) {
    return rasterizer->RenderText(font, text, count, rect, format, color, false);
}

INT TextFont::DrawTextWide(LPCWSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) {
    return rasterizer->RenderText(font, text, count, rect, format, color, true);
}

HRESULT CreateTextFont(IDirect3DDevice8* device, HFONT gdiFont, TextFont** font) {
    LOGFONTA description{};
    // GetObjectA returns 0 when the handle yields no description, and that case is reported as
    // D3DERR_INVALIDCALL.
    if (GetObjectA(gdiFont, sizeof(description), &description) == 0) return D3DERR_INVALIDCALL;
    return CreateTextFontIndirect(device, &description, font);
}

HRESULT CreateTextFontIndirect(IDirect3DDevice8* device, const LOGFONTA* description, TextFont** font) {
    if (!device || !description || !font) return D3DERR_INVALIDCALL;
    TextFont* created = new (std::nothrow) TextFont();
    if (!created) return E_OUTOFMEMORY;
    HRESULT hr = created->Initialize(device, description);
    if (FAILED(hr)) {
        created->Release();
        return hr;
    }
    *font = created;
    return S_OK;
}
