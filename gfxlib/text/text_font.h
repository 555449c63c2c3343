// A font on a Direct3D 8 device: text measured and placed like GDI's
// DrawText, drawn in a colour through the device's shared TextRasterizer.
#pragma once

#include "gfxlib/common.h"
#include "platform/windows.h"

struct TextRasterizer;

// Interface identifier answered by TextFont::QueryInterface.
extern const GUID IID_TextFont;

class TextFont final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Stores the device with one more reference.
    virtual HRESULT GetDevice(IDirect3DDevice8** device);
    // Copies the description the font was created from.
    virtual HRESULT GetFontDescription(LOGFONTA* description);
    // Saves the device state once for any number of draws; E_FAIL when already
    // begun through any font of the device.
    virtual HRESULT Begin();
    // Windows-1252 text of `count` bytes (-1: zero-terminated) in `rect` with
    // DT_ flags, multiplied by `color`; returns GDI's DrawText result.
    virtual INT DrawTextNarrow(LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color);
    // As DrawTextNarrow for UTF-16 text.
    virtual INT DrawTextWide(LPCWSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color);
    // Restores the state saved by Begin; E_FAIL when not begun.
    virtual HRESULT End();

private:
    friend HRESULT CreateTextFontIndirect(IDirect3DDevice8* device, const LOGFONTA* description, TextFont** font);

    TextFont();
    ~TextFont();
    HRESULT Initialize(IDirect3DDevice8* device, const LOGFONTA* description);

    ULONG refCount;
    HFONT font;
    LOGFONTA logFont;
    TextRasterizer* rasterizer;
    IDirect3DDevice8* device;
};

// A font object made from the description of an existing GDI font; the given
// handle is only read.
HRESULT CreateTextFont(IDirect3DDevice8* device, HFONT gdiFont, TextFont** font);
// A font object made from a description; one reference in *font.
HRESULT CreateTextFontIndirect(IDirect3DDevice8* device, const LOGFONTA* description, TextFont** font);
