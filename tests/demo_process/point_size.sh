#!/bin/bash
# F4 selects the green point; numeric-pad + makes it bigger and the status
# line follows.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
shot before
before=$($PIXELS extent "$WORK/before.ppm" 2)
keys F4 KP_Add KP_Add
shot after
after=$($PIXELS extent "$WORK/after.ppm" 2)
[ "$after" -gt $((before + 3)) ] || fail "green point $before wide before, $after after two steps up"
$PIXELS sprite "$WORK/after.ppm" 2 || fail "green point lost its colour"
red_before=$($PIXELS extent "$WORK/before.ppm" 1)
red_after=$($PIXELS extent "$WORK/after.ppm" 1)
[ "$red_before" = "$red_after" ] || fail "the red point changed size too"
expect_text after "SELECTED POINT: GREEN" 1 15 FFFFFF 21 40
expect_text after "SCALE: 0.080 ALPHA: 1.000" 340 430 FFFFFF
quit_program
echo PASS
