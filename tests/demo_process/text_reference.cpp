// Writes how the demo's font renders one line on its own: GDI's white-on-black
// rasterisation of the text, as a PGM of the text's measured rectangle. The
// screenshot tests compare the screen against it.
// Usage: text_reference <text> <out.pgm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/windows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: text_reference <text> <out.pgm>\n");
        return 2;
    }
    const char* text = argv[1];
    HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "Courier New");
    HDC dc = CreateCompatibleDC(nullptr);
    if (!font || !dc) return 1;
    SelectObject(dc, font);
    RECT box = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &box, DT_CALCRECT);
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0) return 1;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return 1;
    SelectObject(dc, bitmap);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, 0x000000);
    SetTextColor(dc, 0xFFFFFF);
    std::memset(bits, 0, size_t(width) * height * 4);
    RECT drawBox = {0, 0, width, height};
    DrawTextA(dc, text, -1, &drawBox, DT_LEFT | DT_TOP);

    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 1;
    std::fprintf(out, "P5\n%d %d\n255\n", width, height);
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    std::vector<unsigned char> row(width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) row[x] = pixels[size_t(y) * width + x] & 0xFF;  // blue: the alpha
        std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(font);
    return 0;
}
