// Creating, showing, focusing and destroying windows (SDL windows behind HWNDs).
#include <SDL.h>

#include <algorithm>

#include "platform/kernel/code_page_1252.h"
#include "platform/kernel/kernel_api.h"
#include "platform/window/message_queue.h"
#include "platform/window/sdl_video.h"
#include "platform/window/window_api.h"
#include "platform/window/window_frame.h"
#include "platform/window/window_present.h"
#include "platform/window/window_registry.h"
#include "platform/window/window_seams.h"

using namespace window_layer;

namespace {

HWND& FocusWindow() {
    // One focus per thread: SetFocus on one thread neither sees nor changes another thread's
    // focus.
    thread_local HWND focus = nullptr;
    return focus;
}

bool LookUpOrFail(HWND window, WindowRecord* record) {
    if (LookUpWindow(window, record)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

// A pop-up window exactly the size of the screen is a full-screen window.
bool IsFullScreenRequest(DWORD style, int width, int height) {
    // With a 1920 x 1080 screen, a WS_POPUP at 1920 x 1080 is full screen; any other size, or
    // WS_CHILD, is not.
    return (style & WS_POPUP) && !(style & WS_CHILD) && width == GetSystemMetrics(SM_CXSCREEN) &&
           height == GetSystemMetrics(SM_CYSCREEN);
}

Uint32 SdlFlags(DWORD style, bool fullScreen) {
    Uint32 flags = (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if ((style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    return flags;
}

}  // namespace

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE instance, LPVOID) {
    WNDPROC procedure = nullptr;
    // The class is checked first, so a missing class reports ERROR_CANNOT_FIND_WND_CLASS without
    // consuming a CreateWindow fault.
    if (!className || !FindClassProcedure(className, instance, &procedure)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // No display: there is no window to give.
    if (window_layer::TakeFault(wintest::WindowFault::CreateWindow) || !SdlVideoReady()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    WindowRecord record;
    record.procedure = procedure;
    record.style = style;
    record.fullScreen = IsFullScreenRequest(style, width, height);
    // Sizes are outer sizes: the client area is what the frame leaves.
    const Frame frame = record.fullScreen ? Frame{0, 0, 0} : FrameOfStyle(style);
    // For example, 640 x 480 with a caption and thick frame leaves 640 - 8 = 632 by 480 - 23 - 4 =
    // 453. A size smaller than the frame clamps to 0.
    record.clientWidth = std::max(0, width - 2 * frame.side);
    record.clientHeight = std::max(0, height - frame.top - frame.bottom);
    // SDL events for this window land in the creating thread's queue, and only that thread may
    // destroy the window.
    record.queue = CurrentThreadQueue();

    const std::string title = platform_text::Cp1252ToUtf8(windowName ? windowName : "");
    // The SDL window is the client area, placed inside the frame. SDL gets at least 1 x 1, while
    // the record keeps the 0 for GetClientRect.
    record.sdlWindow = SDL_CreateWindow(title.c_str(), x + frame.side, y + frame.top, std::max(1, record.clientWidth),
                                        std::max(1, record.clientHeight), SdlFlags(style, record.fullScreen));
    if (!record.sdlWindow) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The window is registered only after SDL succeeds, so a failed creation leaves no entry.
    return AddWindow(record, className);
}

BOOL DestroyWindow(HWND window) {
    WindowRecord record;
    if (!LookUpOrFail(window, &record)) return FALSE;
    // Only the creating thread may destroy a window, and only once.
    if (record.queue != CurrentThreadQueue() || window_layer::TakeFault(wintest::WindowFault::DestroyWindow) ||
        !MarkDestroying(window)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The window is still valid while its procedure handles WM_DESTROY.
    record.procedure(window, WM_DESTROY, 0, 0);
    // The watcher runs after WM_DESTROY while the handle is still registered.
    window_layer::NotifyWindowDestroyed(window);
    RemoveWindow(window, &record);
    // Queued messages for the handle are dropped so none is dispatched to a destroyed window;
    // record now comes from RemoveWindow and holds the same queue.
    DiscardWindowMessages(*record.queue, window);
    if (FocusWindow() == window) FocusWindow() = nullptr;
    // The record is already gone, so a later SDL event for this window finds no HWND.
    SDL_DestroyWindow(record.sdlWindow);
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    WindowRecord record;
    if (!LookUpOrFail(window, &record)) return FALSE;
    // Read before hiding or showing, since that earlier state is the return value.
    const bool wasVisible = (SDL_GetWindowFlags(record.sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    if (command == SW_HIDE) SDL_HideWindow(record.sdlWindow);
    else SDL_ShowWindow(record.sdlWindow);
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    // Frames come from the device's Present; nothing waits to be painted.
    WindowRecord record;
    return LookUpOrFail(window, &record) ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
    const HWND previous = FocusWindow();
    if (!window) {
        FocusWindow() = nullptr;
        return previous;
    }
    WindowRecord record;
    if (!LookUpOrFail(window, &record)) return nullptr;
    SDL_RaiseWindow(record.sdlWindow);
    SDL_SetWindowInputFocus(record.sdlWindow);
    FocusWindow() = window;
    return previous;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    WindowRecord record;
    if (!LookUpOrFail(window, &record)) return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A zero-sized client stays 0 x 0 rather than reporting the 1 x 1 SDL window; otherwise SDL's
    // current size wins.
    int width = record.clientWidth, height = record.clientHeight;
    // The window may have been resized (or made full screen) since it was created.
    if (width > 0 && height > 0) SDL_GetWindowSize(record.sdlWindow, &width, &height);
    *rect = RECT{0, 0, width, height};
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return LookUpWindow(window, nullptr) ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    // Destroying on WM_CLOSE lets a window procedure pass the close on; every other message is
    // ignored and answers 0.
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

// Defined beside CreateWindowExA so that wherever windows are linked, these
// replace the device's stand-ins.
bool PresentWindowPixels(HWND window, const uint32_t* pixels, int width, int height, int pitch) {
    WindowRecord record;
    // pitch must cover a full row of 4-byte pixels; for example, width 640 needs a pitch of at
    // least 2560.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4 || !LookUpWindow(window, &record)) return false;
    SDL_Surface* target = SDL_GetWindowSurface(record.sdlWindow);
    if (!target) return false;
    // The surface wraps the caller's pixels without copying them. They are only read as the blit
    // source, and the wrapper is freed before return.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, pitch,
                                                           SDL_PIXELFORMAT_RGB888);
    if (!frame) return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    // Stretched over the whole client area, as Present does with a back buffer of another size.
    const bool copied = (frame->w == target->w && frame->h == target->h)
                            ? SDL_BlitSurface(frame, nullptr, target, nullptr) == 0
                            : SDL_BlitScaled(frame, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(frame);
    // The blit only fills the window surface; SDL_UpdateWindowSurface puts it on screen.
    return copied && SDL_UpdateWindowSurface(record.sdlWindow) == 0;
}

bool IsFullScreenWindow(HWND window) {
    WindowRecord record;
    return LookUpWindow(window, &record) && record.fullScreen;
}

uint32_t wintest::SdlWindowId(HWND window) {
    WindowRecord record;
    return LookUpWindow(window, &record) ? SDL_GetWindowID(record.sdlWindow) : 0;
}
