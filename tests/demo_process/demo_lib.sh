# Steps of the demo's screenshot tests, over the process tests' shared steps.
# Usage: . demo_lib.sh <velmora> <source root> <text_reference tool>
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TEXT_REFERENCE=$3
. "$HERE/../process/lib.sh" "$1" "$2"

PIXELS="python3 $HERE/pixels.py"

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

# GDI's own rendering of a line in the demo's font, as $WORK/<name>.pgm.
reference() {
    "$TEXT_REFERENCE" "$2" "$WORK/$1.pgm" || fail "no reference rendering of '$2'"
}

# The line $2 drawn at ($3, $4) in colour $5 on screenshot $1, optionally
# only rows $6..$7 (where no other line overlaps it).
expect_text() {
    local name="ref$RANDOM"
    reference "$name" "$2"
    $PIXELS text "$WORK/$1.ppm" "$WORK/$name.pgm" "$3" "$4" "$5" ${6:+"$6"} ${7:+"$7"} \
        || fail "'$2' not drawn at ($3, $4) in $5"
}

expect_sprites() {
    local i
    for i in 0 1 2 3 4; do $PIXELS sprite "$WORK/$1.ppm" "$i" || fail "point $i wrong in $1"; done
}

# The program's exit, answering the exception box it may show.
quit_program() {
    # The window is gone before xdotool sends the key-up; that error is expected.
    keys Escape 2>/dev/null
    expect_exit 0
}
