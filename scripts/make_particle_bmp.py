#!/usr/bin/env python3
"""Writes images/particle.bmp: a 64x64 24-bit soft round glow, white in the
centre fading smoothly to black at the rim. Standard library only."""

import math
import os
import struct
import sys

SIZE = 64


def glow(x, y):
    """Brightness 0..255 of pixel (x, y): (1 - d^2)^2 over the distance d from
    the centre as a fraction of the radius, zero outside the circle."""
    centre = (SIZE - 1) / 2.0
    d = math.hypot(x - centre, y - centre) / (SIZE / 2.0)
    if d >= 1.0:
        return 0
    return int(round(255.0 * (1.0 - d * d) ** 2))


def bmp_bytes():
    row_bytes = SIZE * 3  # 192: already a multiple of 4, no padding
    pixels = bytearray()
    for y in reversed(range(SIZE)):  # BMP rows run bottom to top
        for x in range(SIZE):
            v = glow(x, y)
            pixels += bytes((v, v, v))  # blue, green, red
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, row_bytes * SIZE, 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "images", "particle.bmp")
    with open(out, "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
