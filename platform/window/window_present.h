// What the graphics device needs from the window layer: the client size and a
// way to show a finished frame. Used only inside the platform layer.
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

// Shows `pixels` (rows of 0x00RRGGBB, `pitch` bytes apart) in the window's
// client area, scaled to fill it. False when the window is unknown or cannot show.
bool PresentWindowPixels(HWND window, const uint32_t* pixels, int width, int height, int pitch);

// Whether the window was created full screen (WS_POPUP at the screen size).
bool IsFullScreenWindow(HWND window);
