// SDL's video subsystem, started on first use.
#pragma once

namespace window_layer {

// Starts SDL video once (from whichever thread asks first); false when there is no display.
bool SdlVideoReady();
// Whether the calling thread started SDL video and so may pump its events.
bool IsSdlThread();
// The dummy and offscreen drivers have windows but nothing a person can see.
bool IsHeadlessDriver();

}  // namespace window_layer
