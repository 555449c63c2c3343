// Stand-ins for the window layer's calls the device makes, so the device
// links and runs without it (device tests, headless tools). The window
// layer's own definitions take precedence wherever it is linked.
#include "platform/window/window_api.h"
#include "platform/window/window_present.h"

__attribute__((weak)) BOOL GetClientRect(HWND, RECT*) { return FALSE; }

__attribute__((weak)) bool PresentWindowPixels(HWND, const uint32_t*, int, int, int) { return false; }

__attribute__((weak)) bool IsFullScreenWindow(HWND) { return false; }
