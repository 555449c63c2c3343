// Small BMP and DIB files built in code.
#pragma once

#include <array>

#include "tests/decode/fixture_bytes.h"

// A BITMAPINFOHEADER of `headerSize` bytes; from 108 bytes on it carries the
// four masks (red, green, blue, alpha) at offset 40.
inline FixtureBytes InfoHeader(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                               uint32_t coloursUsed = 0, uint32_t headerSize = 40,
                               std::array<uint32_t, 4> masks = {0, 0, 0, 0}) {
    FixtureBytes h;
    h.U32(headerSize).U32((uint32_t)width).U32((uint32_t)height).U16(1).U16(bits).U32(compression);
    h.U32(0).U32(2835).U32(2835).U32(coloursUsed).U32(0);
    if (headerSize >= 108) {
        for (uint32_t mask : masks) h.U32(mask);
        h.Fill(headerSize - 56, 0);
    } else {
        h.Fill(headerSize - 40, 0);
    }
    return h;
}

// A colour table of `count` entries whose entry i is blue i, green 2i, red 3i.
inline FixtureBytes ColourTable(uint32_t count) {
    FixtureBytes t;
    for (uint32_t i = 0; i < count; i++) t.U8(i).U8(2 * i).U8(3 * i).U8(0x55);
    return t;
}

// Prefixes a DIB with a BITMAPFILEHEADER whose bfOffBits is `offBits`.
inline FixtureBytes BmpFile(const FixtureBytes& dib, uint32_t offBits = 0) {
    FixtureBytes f;
    f.Text("BM").U32(14 + dib.Size()).U16(0).U16(0).U32(offBits).Append(dib);
    return f;
}
