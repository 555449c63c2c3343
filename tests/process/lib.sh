# Shared steps of the process-level tests: a private Xvfb, the program in the
# background, and waiting for its windows. Every wait is bounded.
# Usage: . lib.sh <velmora executable> <source root>

VELMORA=$1
SOURCE_ROOT=$2
WORK=$(mktemp -d)
XVFB_PID=
APP_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/stderr" ] && { echo "--- program stderr:" >&2; cat "$WORK/stderr" >&2; }
    exit 1
}

# Starts Xvfb on a display it picks itself, so tests can run side by side.
start_xvfb() {
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        sleep 0.1
    done
    [ -s "$WORK/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# Runs the program from the source root (it reads images\particle.bmp there).
start_program() {
    (cd "$SOURCE_ROOT" && exec timeout 60 "$VELMORA") >"$WORK/stdout" 2>"$WORK/stderr" &
    APP_PID=$!
}

# Prints the id of the mapped top-level window whose name starts with $1
# (UTF-8); gives up after $2 seconds.
wait_window() {
    local deadline=$((SECONDS + ${2:-20})) id
    while [ $SECONDS -lt $deadline ]; do
        for id in $(xwininfo -root -children 2>/dev/null | grep -F "\"$1" | awk '{print $1}'); do
            if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
                echo "$id"
                return 0
            fi
        done
        kill -0 "$APP_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Sets X, Y, W, H to the window's position and size on the screen.
window_geometry() {
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "X=" $4}
        /Absolute upper-left Y/ {print "Y=" $4} /Width:/ {print "W=" $2} /Height:/ {print "H=" $2}')"
}

# The start-up question has Yes, No and Cancel left to right, equally wide
# and centred: No is in the middle of the bottom row.
click_no() {
    window_geometry "$1"
    xdotool mousemove $((X + W / 2)) $((Y + H - 27)) click 1
}

# Waits up to $1 seconds for the program to end and sets EXIT_CODE.
wait_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$APP_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    if kill -0 "$APP_PID" 2>/dev/null; then
        EXIT_CODE=timeout
        return
    fi
    wait "$APP_PID"
    EXIT_CODE=$?
    APP_PID=
}

expect_exit() {
    wait_exit 20
    [ "$EXIT_CODE" = "$1" ] || fail "exit code $EXIT_CODE, expected $1"
}

# Starts Xvfb and the program and sets QUESTION to the start-up question's window.
start_until_question() {
    start_xvfb
    start_program
    QUESTION=$(wait_window "Modo de Ejecuci" 20) || fail "no start-up question"
}

# Answers the start-up question with No and waits for the main window.
open_windowed() {
    start_until_question
    click_no "$QUESTION"
    MAIN=$(wait_window "Velmora" 20) || fail "no main window after answering No"
}
