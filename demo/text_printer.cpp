// The demo's text printer over a TextFont.
#include "demo/text_printer.h"

#include <cstdarg>
#include <cstdio>

#include "gfxlib/text/text_font.h"

TextPrinter::TextPrinter(IDirect3DDevice8* device, const char* faceName, int height, BYTE bold, BYTE italic,
                         BYTE underline)
    : device(device), font(nullptr) {
    HFONT gdiFont = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic ? TRUE : FALSE,
                                underline ? TRUE : FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, faceName);
    // The font object only reads the handle and makes its own font from it.
    if (CreateTextFont(device, gdiFont, &font) < 0) font = nullptr;
    if (gdiFont) DeleteObject(gdiFont);
}

void TextPrinter::ReleaseFont() {
    if (font) {
        font->Release();
        font = nullptr;
    }
}

void TextPrinter::Print(int x, int y, D3DCOLOR color, const char* format, ...) {
    if (!font) return;
    RECT rect = {x, y, 0, 0};
    char text[kLineCapacity];
    va_list arguments;
    va_start(arguments, format);
    // Cuts longer lines at the buffer's end, always zero-terminated.
    if (std::vsnprintf(text, sizeof text, format, arguments) < 0) text[0] = '\0';
    va_end(arguments);

    // One Begin/End around measuring and drawing saves the device state once.
    font->Begin();
    font->DrawTextNarrow(text, -1, &rect, DT_CALCRECT, 0);
    font->DrawTextNarrow(text, -1, &rect, DT_LEFT | DT_TOP, color);
    font->End();
}
