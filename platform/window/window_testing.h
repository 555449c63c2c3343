// Test seams of the window layer: scripted message-box answers with a record
// of every box, failures of class and window calls on demand, and a look at
// what a window shows. Tests use these; the system itself never does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

namespace wintest {

struct ShownMessageBox {
    HWND owner;
    std::string caption;  // as passed (Windows-1252)
    std::string text;
    UINT type;
};

// The next MessageBoxA calls return these answers in order without showing
// anything; once they are used up, boxes are shown for real again.
void ScriptMessageBoxAnswers(const std::vector<int>& answers);
// Every MessageBoxA call since the last reset, scripted or not.
std::vector<ShownMessageBox> MessageBoxesShown();

enum class WindowFault { RegisterClass, CreateWindow, DestroyWindow, UnregisterClass };
// The call of kind `fault` that comes after `skip` successful ones fails. Each arming fires once.
void FailWindowCall(WindowFault fault, int skip = 0);

// Called by every successful DestroyWindow, after WM_DESTROY; null stops watching.
void WatchDestroyWindow(void (*watcher)(HWND window));

// Clears the script, the record, the armed failures and the watcher.
void ResetWindowTesting();

// The SDL id of a window (to push SDL events at it), 0 when unknown.
uint32_t SdlWindowId(HWND window);
// What the window's client area shows now, as rows of 0x00RRGGBB.
bool ReadWindowPixels(HWND window, std::vector<uint32_t>* pixels, int* width, int* height);

}  // namespace wintest
