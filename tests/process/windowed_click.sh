#!/bin/bash
# No -> window -> a left click inside it ends the run with 0.
. "$(dirname "$0")/lib.sh"
open_windowed
window_geometry "$MAIN"
sleep 0.5
xdotool mousemove $((X + W / 2)) $((Y + H / 2)) click 1
expect_exit 0
echo PASS
