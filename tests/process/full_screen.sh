#!/bin/bash
# Yes (Return) -> a window covering the whole screen -> Escape ends the run with 0.
. "$(dirname "$0")/lib.sh"
start_until_question
xdotool key --window "$QUESTION" Return
MAIN=$(wait_window "Velmora" 20) || fail "no full-screen window after answering Yes"
sleep 0.5
window_geometry "$MAIN"
[ "$W" = 1024 ] && [ "$H" = 768 ] || fail "full-screen window is ${W}x${H}, the screen 1024x768"
xdotool key --window "$MAIN" Escape
expect_exit 0
echo PASS
