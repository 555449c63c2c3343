// The framework's share of the window procedure.
#include "app/window_proc.h"

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CD3DBaseApp* app = TheApplication();
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        case WM_ACTIVATEAPP:
            if (app) app->SetActive(wParam == 1);
            break;
        case WM_CLOSE:  // the window lives on until Shutdown destroys it
        case WM_LBUTTONDOWN:
            if (app) app->quit = 1;
            return 0;
        case WM_KEYDOWN:
            if (app) HandleKeyDown(*app, wParam);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
