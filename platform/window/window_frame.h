// The non-client frame of a window style, as GetSystemMetrics reports it.
#pragma once

#include "platform/win32/win32_types.h"

namespace window_layer {

struct Frame {
    int side;    // left and right, each
    int top;     // caption included
    int bottom;
};

Frame FrameOfStyle(DWORD style);

}  // namespace window_layer
