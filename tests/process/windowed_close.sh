#!/bin/bash
# No -> window -> the close box (WM_DELETE_WINDOW, as a window manager sends it) ends the run with 0.
. "$(dirname "$0")/lib.sh"
CLOSE_WINDOW=$3
open_windowed
sleep 0.5
"$CLOSE_WINDOW" "$MAIN" || fail "could not send the close request"
expect_exit 0
echo PASS
