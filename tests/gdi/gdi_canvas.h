// A memory context with a top-down DIB section and a selected font, for
// drawing text and reading back the pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/windows.h"

// Owns the context and the bitmap but not the font, which the caller deletes after the canvas.
// Pixels are 0x00RRGGBB words, so white text is 0xFFFFFF and the black background is 0.
struct GdiCanvas {
    GdiCanvas(int width, int height, HFONT font) : width(width), height(height) {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so bits[y * width + x] is pixel (x, y) counted
        // from the top-left corner.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<uint32_t*>(memory);
        SelectObject(dc, bitmap);
        SelectObject(dc, font);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, RGB(255, 255, 255));
    }
    ~GdiCanvas() {
        // The context is deleted first, then the bitmap that was selected into it.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }

    // There is no bounds check: x and y must lie inside the canvas.
    uint32_t At(int x, int y) const { return bits[(size_t)y * width + x]; }
    std::vector<uint32_t> Pixels() const { return std::vector<uint32_t>(bits, bits + (size_t)width * height); }

    // Pixels different from `background` inside / outside the rectangle.
    int CountInside(const RECT& r, uint32_t background = 0) const { return Count(r, background, true); }
    int CountOutside(const RECT& r, uint32_t background = 0) const { return Count(r, background, false); }

    // Bounding box of the pixels different from `background`; empty if none.
    RECT InkBounds(uint32_t background = 0) const {
        // The box starts inverted so the first ink pixel sets every side; with no ink, right stays
        // 0, which callers test for emptiness.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    int width;
    int height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    uint32_t* bits = nullptr;

private:
    // The rectangle is half-open and may reach past the canvas; only canvas pixels are counted.
    int Count(const RECT& r, uint32_t background, bool inside) const {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (in == inside && At(x, y) != background) ++count;
            }
        return count;
    }
};

// A positive height asks for a 20-pixel character cell.
inline HFONT CreateCourierNew20() {
    return CreateFontA(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Courier New");
}

// The extent DrawTextA measures for `text` from (0, 0, width, 0).
inline RECT Measure(HDC dc, const char* text, UINT format = 0, LONG width = 0) {
    // Left and top are 0, so right and bottom come out as the measured width and height.
    RECT r{0, 0, width, 0};
    DrawTextA(dc, text, -1, &r, format | DT_CALCRECT);
    return r;
}
