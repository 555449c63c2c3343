#!/bin/bash
# F4 selects the green point; numeric-pad + makes it bigger, the others keep
# their size, and the status line follows.
. "$(dirname "$0")/demo_lib.sh"
open_windowed
shot before
keys F4 KP_Add KP_Add
shot after
expect_sprites
expect_text "SELECTED POINT: GREEN" 1 15 FFFFFF 21 40
expect_text "SCALE: 0.080 ALPHA: 1.000" 340 430 FFFFFF
verify after
width() {
    python3 "$HERE/pixels.py" "$WORK/$1.ppm" extent 2 -- extent 1 | awk '{printf "%s ", $3}'
}
read -r green_before red_before <<<"$(width before)"
read -r green_after red_after <<<"$(width after)"
echo "green point $green_before -> $green_after pixels wide, red $red_before -> $red_after"
[ "$green_after" -gt $((green_before + 3)) ] || fail "the green point did not grow"
[ "$red_before" = "$red_after" ] || fail "the red point changed size too"
quit_program
echo PASS
