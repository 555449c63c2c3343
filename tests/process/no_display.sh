#!/bin/bash
# Without a display the start-up question cannot be shown: exit code 10.
. "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
start_program
expect_exit 10
grep -q "No se pudo crear cuadro de dialogo" "$WORK/stderr" || fail "no debug output"
echo PASS
