#!/bin/bash
# Without images/particle.bmp in the working folder the exception box reports
# the texture, and the program ends with 0 once it is closed.
. "$(dirname "$0")/demo_lib.sh"
start_xvfb
mkdir "$WORK/empty"
(cd "$WORK/empty" && exec timeout 60 "$VELMORA") >"$WORK/stdout" 2>"$WORK/stderr" &
APP_PID=$!
QUESTION=$(wait_window "Modo de Ejecuci" 20) || fail "no start-up question"
click_no "$QUESTION"
BOX=$(wait_window "An Exception has Occurred" 20) || fail "no exception box"
expected=$(printf '[An Exception has Occurred!!!] <Example::InitScene>\n No se creó la textura')
[[ "$(cat "$WORK/stderr")" == *"$expected"* ]] || fail "the box does not say the texture is missing"
xdotool key --window "$BOX" Return
expect_exit 0
echo PASS
