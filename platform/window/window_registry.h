// Window classes and windows known to the layer. Lookups return copies, so no
// lock is held while a window procedure or SDL runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

struct SDL_Window;

namespace window_layer {

struct MessageQueue;

struct WindowRecord {
    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    int clientWidth = 0;   // as created
    int clientHeight = 0;
    bool fullScreen = false;
    bool destroying = false;
    SDL_Window* sdlWindow = nullptr;
    std::shared_ptr<MessageQueue> queue;  // the creating thread's
};

// Classes: name compared without regard to case, together with the instance.
bool AddClass(const WNDCLASSA& windowClass, WORD* atom);  // false: already registered
bool RemoveClass(const std::string& name, HINSTANCE instance, DWORD* error);
bool FindClassProcedure(const std::string& name, HINSTANCE instance, WNDPROC* procedure);

HWND AddWindow(WindowRecord record, const std::string& className);
bool LookUpWindow(HWND window, WindowRecord* copy);
bool MarkDestroying(HWND window);  // false when unknown or already being destroyed
bool RemoveWindow(HWND window, WindowRecord* removed);
HWND WindowOfSdlId(uint32_t sdlId);
std::vector<HWND> AllWindows();

}  // namespace window_layer
