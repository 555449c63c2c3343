#!/bin/bash
# No -> the five points in their colours where the camera puts them, and the
# three status lines in white.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
shot start
expect_sprites
expect_text "F1 - HELP" 1 1 FFFFFF 1 14
expect_text "SELECTED POINT: MAGENTA" 1 15 FFFFFF 21 40
expect_text "SCALE: 0.060 ALPHA: 1.000" 340 430 FFFFFF
verify start
quit_program
echo PASS
