// SDL events as Windows messages.
#pragma once

#include <cstdint>

#include "platform/win32/win32_types.h"

namespace window_layer {

// Moves pending SDL events into the message queues of their windows' threads.
// Only the thread that started SDL video pumps; elsewhere this does nothing.
void PumpSdlEvents();

// The Windows virtual-key code of an SDL key code, 0 for keys without one.
WPARAM VirtualKeyOf(int32_t sdlKey);

}  // namespace window_layer
