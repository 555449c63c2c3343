// The window layer's side of its test seams.
#pragma once

#include "platform/window/window_testing.h"

namespace window_layer {

// True when an armed failure of this kind fires now.
bool TakeFault(wintest::WindowFault fault);
void RecordMessageBox(const wintest::ShownMessageBox& box);
// True (with the answer) while scripted answers remain.
bool TakeScriptedAnswer(int* answer);
void NotifyWindowDestroyed(HWND window);

}  // namespace window_layer
