// Small TGA files built in code.
#pragma once

#include "tests/decode/fixture_bytes.h"

// The 18-byte header; the ID field, colour map and pixels are appended by the caller.
inline FixtureBytes TgaHeader(uint8_t imageType, uint16_t width, uint16_t height, uint8_t depth,
                              uint8_t descriptor = 0, uint8_t colourMapType = 0, uint8_t mapEntryBits = 0,
                              uint16_t mapLength = 0, uint16_t mapFirst = 0, uint8_t idLength = 0) {
    FixtureBytes h;
    h.U8(idLength).U8(colourMapType).U8(imageType).U16(mapFirst).U16(mapLength).U8(mapEntryBits);
    h.U16(0).U16(0).U16(width).U16(height).U8(depth).U8(descriptor);
    return h;
}
