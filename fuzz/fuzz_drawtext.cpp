// DrawTextA with any text, rectangle and DT_ flags into a DIB section: it
// never writes outside the bitmap and never crashes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/gdi/gdi_api.h"

namespace {

// Set up only once, through the static instance in LLVMFuzzerTestOneInput, and reused for every
// input. It holds a 96x48 32-bit DIB section and a 20-pixel font, both selected into a memory DC.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HFONT font = nullptr;

    Canvas() {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 96;
        // A negative height makes the DIB top-down, so row 0 is the first row in memory at `bits`.
        info.bmiHeader.biHeight = -48;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        font = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, 0, "Courier New");
        SelectObject(dc, bitmap);
        SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkColor(dc, RGB(0, 0, 0));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Canvas canvas;
    // A failed setup stops the run with abort rather than fuzzing a DC that has no bitmap behind
    // it.
    if (!canvas.dc || !canvas.bitmap || !canvas.bits) std::abort();
    FuzzInput in(data, size);
    UINT flags = in.Take<uint32_t>();
    // The coordinates are read left, top, right, bottom in that order. As int16 values they can
    // make a rectangle that is inverted, negative or far outside the bitmap. Missing input reads
    // as zero.
    RECT rect = {in.Take<int16_t>(), in.Take<int16_t>(), in.Take<int16_t>(), in.Take<int16_t>()};
    SetBkMode(canvas.dc, in.Pick(2) ? OPAQUE : TRANSPARENT);
    bool counted = in.Pick(2);
    // The text is at most 400 bytes and may hold zero bytes. Counted, DrawTextA gets its full
    // length. Otherwise it gets -1 and stops at the first zero byte.
    std::string text((const char*)in.Rest(), in.RestSize() < 400 ? in.RestSize() : 400);
    DrawTextA(canvas.dc, text.c_str(), counted ? (int)text.size() : -1, &rect, flags);
    return 0;
}
