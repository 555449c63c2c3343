#!/bin/bash
# No -> a 640x480 window (frame included) -> Escape ends the run with 0.
. "$(dirname "$0")/lib.sh"
open_windowed
window_geometry "$MAIN"
# The client area is 640x480 less the classic frame: 4 on each side, 19 of caption.
[ "$W" = 632 ] && [ "$H" = 453 ] || fail "client area ${W}x${H}, expected 632x453"
sleep 0.5
xdotool key --window "$MAIN" Escape
expect_exit 0
echo PASS
