#!/bin/bash
# Twenty Page Downs make the selected point fully transparent; the status
# line shows the alpha just below zero as -0.000.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
keys $(printf 'Next %.0s' $(seq 20))
shot faded
$PIXELS vanished "$WORK/faded.ppm" 0 || fail "the magenta point is still visible"
for i in 1 2 3 4; do $PIXELS sprite "$WORK/faded.ppm" "$i" || fail "point $i changed"; done
expect_text faded "SCALE: 0.060 ALPHA: -0.000" 340 430 FFFFFF
quit_program
echo PASS
