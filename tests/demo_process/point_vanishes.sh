#!/bin/bash
# Twenty Page Downs make the selected point fully transparent; the status
# line shows the alpha just below zero as -0.000.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
keys $(printf 'Next %.0s' $(seq 20))
shot faded
check vanished 0
for i in 1 2 3 4; do check sprite "$i"; done
expect_text "SCALE: 0.060 ALPHA: -0.000" 340 430 FFFFFF
verify faded
quit_program
echo PASS
