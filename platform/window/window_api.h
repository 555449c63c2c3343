// Window classes, windows, the per-thread message queue, message boxes,
// system metrics and focus (over SDL2).
#pragma once

#include "platform/win32/win32_types.h"

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

WORD RegisterClassA(const WNDCLASSA* windowClass);  // 0 on failure
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// exStyle, parent, menu and param are ignored. width and height are outer sizes, and a WS_POPUP at
// the screen size becomes full screen.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
// Returns whether the window was visible before, not whether the call worked; any command but
// SW_HIDE shows the window.
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
// Focus is tracked per thread; null clears it and returns the previous focus.
HWND SetFocus(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL IsWindow(HWND window);
int GetSystemMetrics(int index);

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Acts only on WM_CLOSE, by destroying the window, and returns 0 for every message.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
