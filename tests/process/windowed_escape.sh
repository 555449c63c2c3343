#!/bin/bash
# No -> a 640x480 window (frame included) -> Escape ends the run with 0.
. "$(dirname "$0")/lib.sh"
open_windowed
window_geometry "$MAIN"
[ "$W" -lt 640 ] && [ "$H" -lt 480 ] || fail "client area ${W}x${H} should be 640x480 less the frame"
sleep 0.5
xdotool key --window "$MAIN" Escape
expect_exit 0
echo PASS
