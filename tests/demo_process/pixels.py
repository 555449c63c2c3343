#!/usr/bin/env python3
"""Pixel checks on a screenshot of the demo's client area (binary PPM).

  pixels.py SHOT CHECK [-- CHECK]...   one process for all checks of a screenshot

  sprite INDEX             the point's colour at its centre
  vanished INDEX           nothing but black around the point
  extent INDEX             prints how many pixels wide the point shows
  text REF.pgm X Y RGB [Y0 Y1]
                           the line drawn at (X, Y) in colour RGB (hex) matches
                           GDI's own rendering REF, rows Y0..Y1
  absent X0 Y0 X1 Y1 RGB   no pixel of that colour's hue in the box
Exit status 0 when every check holds."""

import sys

# The five points in the world and their colours; the camera looks along +z
# from four units away with a 45-degree field and the fixed aspect 1.25.
POINTS = [(-1, 1, 0xFF00FF), (1, 1, 0xFF0000), (0, 0, 0x00FF00), (-1, -1, 0x0000FF), (1, -1, 0xFFFF00)]
Y_SCALE = 2.414213562  # cot(pi / 8)
X_SCALE = Y_SCALE / 1.25
EYE_DISTANCE = 4.0


def read_pnm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if maxval != 255 or magic not in (b"P5", b"P6"):
        sys.exit(f"{path}: unsupported {magic} maxval {maxval}")
    channels = 3 if magic == b"P6" else 1
    return width, height, channels, data[pos + 1:pos + 1 + width * height * channels]


class Shot:
    def __init__(self, path):
        self.width, self.height, channels, self.data = read_pnm(path)
        if channels != 3:
            sys.exit(f"{path}: expected a colour image")

    def rgb(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return (0, 0, 0)
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def centre(self, index):
        wx, wy, _ = POINTS[index]
        sx = (1.0 + X_SCALE * wx / EYE_DISTANCE) * self.width / 2.0
        sy = (1.0 - Y_SCALE * wy / EYE_DISTANCE) * self.height / 2.0
        return int(round(sx)), int(round(sy))


    def under_point(self, x, y):
        if not hasattr(self, "centres"):
            self.centres = [self.centre(i) for i in range(len(POINTS))]
        return any(abs(x - cx) <= 18 and abs(y - cy) <= 18 for cx, cy in self.centres)


def channels_of(colour):
    return ((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)


def check_sprite(shot, index):
    cx, cy = shot.centre(index)
    want = channels_of(POINTS[index][2])
    # The brightest pixel near the centre carries the point's full colour.
    best = max((shot.rgb(cx + dx, cy + dy) for dx in range(-2, 3) for dy in range(-2, 3)), key=sum)
    ok = all((got > 180) if w else (got < 40) for got, w in zip(best, want))
    print(f"point {index} at ({cx}, {cy}): {best}, colour {want}")
    return ok


def check_vanished(shot, index):
    cx, cy = shot.centre(index)
    brightest = max(max(shot.rgb(cx + dx, cy + dy)) for dx in range(-20, 21) for dy in range(-20, 21))
    print(f"point {index} at ({cx}, {cy}): brightest channel {brightest}")
    return brightest < 16


def extent(shot, index):
    """Width of the run of lit pixels along the point's centre row."""
    cx, cy = shot.centre(index)
    lit = [x for x in range(cx - 60, cx + 61) if max(shot.rgb(x, cy)) > 24]
    return (max(lit) - min(lit) + 1) if lit else 0


def check_text(shot, ref_path, x, y, colour, rows):
    rw, rh, channels, ref = read_pnm(ref_path)
    if channels != 1:
        sys.exit(f"{ref_path}: expected a grey image")
    want = channels_of(colour)
    y0, y1 = rows if rows else (y, y + rh - 1)
    compared = lit = bad = 0
    # A margin of one pixel catches text drawn wider or shifted.
    for sy in range(max(y0, y), min(y1, y + rh - 1) + 1):
        for sx in range(x - 1, x + rw + 1):
            if shot.under_point(sx, sy):
                continue  # a point shows through around the glyphs
            ry, rx = sy - y, sx - x
            a = ref[ry * rw + rx] if 0 <= rx < rw else 0
            got = shot.rgb(sx, sy)
            compared += 1
            lit += a > 128
            if any(abs(g - a * w / 255.0) > 24 for g, w in zip(got, want)):
                bad += 1
    print(f"text at ({x}, {y}) {rw}x{rh}: {compared} pixels, {lit} lit, {bad} differ")
    return lit > 20 and bad <= compared // 200


def check_absent(shot, box, colour):
    x0, y0, x1, y1 = box
    want = channels_of(colour)
    hits = 0
    for sy in range(y0, y1 + 1):
        for sx in range(x0, x1 + 1):
            got = shot.rgb(sx, sy)
            if max(got) > 60 and all(abs(g / max(got) - w / max(want)) < 0.12 for g, w in zip(got, want)):
                hits += 1
    print(f"pixels of colour {colour:06X} in {box}: {hits}")
    return hits == 0


def run(shot, command, args):
    if command == "sprite":
        return check_sprite(shot, int(args[0]))
    if command == "vanished":
        return check_vanished(shot, int(args[0]))
    if command == "extent":
        print(f"extent {args[0]} {extent(shot, int(args[0]))}")
        return True
    if command == "text":
        rows = (int(args[4]), int(args[5])) if len(args) > 5 else None
        return check_text(shot, args[0], int(args[1]), int(args[2]), int(args[3], 16), rows)
    if command == "absent":
        return check_absent(shot, tuple(int(v) for v in args[0:4]), int(args[4], 16))
    sys.exit(__doc__)


def main(argv):
    shot, failed, checks = Shot(argv[1]), 0, [[]]
    for word in argv[2:]:
        if word == "--":
            checks.append([])
        else:
            checks[-1].append(word)
    for check in filter(None, checks):
        if not run(shot, check[0], check[1:]):
            print("FAILED: " + " ".join(check))
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
