#!/bin/bash
# Cancel (Escape) -> "Ejecución Abortada" -> exit code 5, with no main window ever.
. "$(dirname "$0")/lib.sh"
start_until_question
xdotool key --window "$QUESTION" Escape
aborted=$(wait_window "Abortar" 20) || fail "no abort box"
grep -q "Ejecución Abortada" "$WORK/stderr" || fail "abort text not shown"
xwininfo -root -children | grep -q '"Velmora"' && fail "a main window exists"
xdotool key --window "$aborted" Return
expect_exit 5
echo PASS
