// System metrics: the screen from SDL, the frame sizes of the classic Windows look.
#include <SDL.h>

#include "platform/window/sdl_video.h"
#include "platform/window/window_api.h"
#include "platform/window/window_frame.h"

namespace {

// The Windows value of WS_DLGFRAME; together with WS_BORDER it makes up WS_CAPTION.
constexpr DWORD WS_DLGFRAME = 0x00400000u;

struct Metric {
    int index;
    int value;
};

// Fixed frame sizes, not read from SDL. Any index that is neither listed here nor a screen size
// gets 0.
constexpr Metric kFixedMetrics[] = {
    {SM_CXBORDER, 1},   {SM_CYBORDER, 1}, {SM_CXDLGFRAME, 3}, {SM_CYDLGFRAME, 3},
    {SM_CXFRAME, 4},    {SM_CYFRAME, 4},  {SM_CYCAPTION, 19},
};

int ScreenSize(bool width) {
    SDL_DisplayMode mode;
    // Uses the desktop mode of display 0 only. Returns 0 when video has not started or the mode
    // cannot be read.
    if (!window_layer::SdlVideoReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return width ? mode.w : mode.h;
}

}  // namespace

int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return ScreenSize(true);
    if (index == SM_CYSCREEN) return ScreenSize(false);
    for (const Metric& metric : kFixedMetrics)
        if (metric.index == index) return metric.value;
    return 0;
}

namespace window_layer {

Frame FrameOfStyle(DWORD style) {
    Frame frame = {0, 0, 0};
    // Only the widest frame counts: a thick frame wins over a dialog frame, which wins over a
    // plain border.
    if (style & WS_THICKFRAME) {
        frame.side = GetSystemMetrics(SM_CXFRAME);
        frame.top = frame.bottom = GetSystemMetrics(SM_CYFRAME);
    } else if (style & WS_DLGFRAME) {  // part of WS_CAPTION
        frame.side = GetSystemMetrics(SM_CXDLGFRAME);
        frame.top = frame.bottom = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        frame.side = GetSystemMetrics(SM_CXBORDER);
        frame.top = frame.bottom = GetSystemMetrics(SM_CYBORDER);
    }
    // Both caption bits are needed. A caption plus a thick frame gives side 4, top 4 + 19 = 23,
    // bottom 4.
    if ((style & WS_CAPTION) == WS_CAPTION) frame.top += GetSystemMetrics(SM_CYCAPTION);
    return frame;
}

}  // namespace window_layer
