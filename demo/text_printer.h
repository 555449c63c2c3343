// Prints formatted lines of text at pixel positions through one font object.
#pragma once

#include "platform/d3d8/d3d8.h"
#include "platform/windows.h"

class TextFont;

class TextPrinter {
public:
    // Longest line Print formats, terminating zero included; longer text is cut.
    static constexpr int kLineCapacity = 100;

    // A GDI font of the face and height (logical units); the flags are bytes.
    // A failed font creation leaves `font` null and Print then draws nothing.
    TextPrinter(IDirect3DDevice8* device, const char* faceName, int height, BYTE bold, BYTE italic,
                BYTE underline);

    // Releases the font object once; later calls do nothing.
    void ReleaseFont();

    // One line with its top-left corner at pixel (x, y), printf-formatted.
    void Print(int x, int y, D3DCOLOR color, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;

    IDirect3DDevice8* device;  // not referenced: the application owns the device
    TextFont* font;
};
