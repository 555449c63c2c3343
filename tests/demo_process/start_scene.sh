#!/bin/bash
# No -> the five points in their colours where the camera puts them, and the
# three status lines in white.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
shot start
expect_sprites start
expect_text start "F1 - HELP" 1 1 FFFFFF 1 14
expect_text start "SELECTED POINT: MAGENTA" 1 15 FFFFFF 21 40
expect_text start "SCALE: 0.060 ALPHA: 1.000" 340 430 FFFFFF
quit_program
echo PASS
