# Steps of the demo's screenshot tests, over the process tests' shared steps.
# Usage: . demo_lib.sh <velmora> <source root> <text_reference tool>
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TEXT_REFERENCE=$3
. "$HERE/../process/lib.sh" "$1" "$2"

CHECKS=()

# Screenshot of the main window's client area into $WORK/$1.ppm, after giving
# the program a few frames to show the last key's effect.
shot() {
    sleep 0.4
    import -window "$MAIN" -depth 8 "ppm:$WORK/$1.ppm" 2>>"$WORK/import.log" || fail "no screenshot $1"
}

# Presses the keys in the main window, one key-down each.
keys() {
    xdotool key --window "$MAIN" --delay 30 "$@"
}

# Queues a check of pixels.py for the next verify.
check() {
    CHECKS+=(-- "$@")
}

# The line $1 drawn at ($2, $3) in colour $4, optionally only rows $5..$6
# (where no other line overlaps it), compared with GDI's own rendering.
expect_text() {
    local reference="$WORK/line${#CHECKS[@]}.pgm"
    "$TEXT_REFERENCE" "$1" "$reference" || fail "no reference rendering of '$1'"
    check text "$reference" "${@:2}"
}

expect_sprites() {
    local i
    for i in 0 1 2 3 4; do check sprite "$i"; done
}

# Runs the queued checks on screenshot $1 in one go.
verify() {
    python3 "$HERE/pixels.py" "$WORK/$1.ppm" "${CHECKS[@]}" || fail "screenshot $1 is not as expected"
    CHECKS=()
}

quit_program() {
    # The window is gone before xdotool sends the key-up; that error is expected.
    keys Escape 2>/dev/null
    expect_exit 0
}
