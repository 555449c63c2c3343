#!/bin/bash
# F1 shows the help panel in light green; a second F1 hides it.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
keys F1
shot help
expect_text "SELECTED POINT: MAGENTA" 1 15 FFFFFF 21 29
expect_text "ADD +     : Scale Up" 5 30 9BFF9B 35 44
expect_text "SUB -     : Scale Down" 5 45 9BFF9B 50 59
expect_text "Page Up   : Alpha Up" 5 60 9BFF9B 65 74
expect_text "Page Down : Alpha Down" 5 75 9BFF9B 80 89
expect_text "SELECT POINT : F2 through F5" 5 90 9BFF9B 95 120
verify help
keys F1
shot hidden
check absent 0 30 320 130 9BFF9B
expect_text "SELECTED POINT: MAGENTA" 1 15 FFFFFF 21 40
verify hidden
quit_program
echo PASS
