// InitWindow: the window class and the main window.
#include "app/d3d_base_app.h"
#include "app/window_proc.h"

// Registers the class with WindowProc and the application's icon and cursor, then creates, shows
// and focuses the window; it must run before InitD3D, which creates the device on this window.
void CD3DBaseApp::InitWindow() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClassName;
    // A throw here comes before window is set, so ReleaseWindow only unregisters the class.
    if (!RegisterClassA(&windowClass))
        throw D3DException("<CD3DBaseApp::InitWindow(void)>\nError registering window class");

    // Windowed sizes are outer sizes, frame included.
    const int windowWidth = fullScreen ? GetSystemMetrics(SM_CXSCREEN) : width;
    const int windowHeight = fullScreen ? GetSystemMetrics(SM_CYSCREEN) : height;
    // Full screen is a borderless popup the size of the screen at the origin; windowed is the
    // framed style at width by height.
    const DWORD style = fullScreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    window = CreateWindowExA(0, kWindowClassName, name.c_str(), style, 0, 0, windowWidth, windowHeight, nullptr,
                             nullptr, instance, nullptr);
    if (!window) throw D3DException("<CD3DBaseApp::InitWindow(void)>\nError abriendo la ventana");

    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Focus goes to the new window so its key presses reach WindowProc at once.
    SetFocus(window);
}
