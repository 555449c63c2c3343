// The window procedure of the application's window class.
#pragma once

#include "app/d3d_base_app.h"

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The concrete application's keys (WM_KEYDOWN), defined with the application.
void HandleKeyDown(CD3DBaseApp& app, WPARAM virtualKey);

// The name of the application's window class.
constexpr const char* kWindowClassName = "Nuestra Ventana";
