// The DXT block coders. A block travels as 16 colours in the A8R8G8B8 layout
// (blue byte 0, green 1, red 2, alpha 3), pixel k at row k / 4, column k % 4.
#pragma once

#include "platform/d3d8/d3d8.h"

// 8-byte colour block, or null for 16 colours of 0.
void DecompressColorBlock(const BYTE* block, DWORD colors[16]);
// DXT1 (8 bytes): the three-colour mode's transparent pixels become 0 entirely.
void DecompressDxt1Block(const BYTE* block, DWORD colors[16]);
// DXT2 and DXT3 (16 bytes): explicit 4-bit alpha.
void DecompressDxt3Block(const BYTE* block, DWORD colors[16]);
// DXT4 and DXT5 (16 bytes): interpolated alpha.
void DecompressDxt5Block(const BYTE* block, DWORD colors[16]);

// Pixels with alpha below 128 become transparent; the colours may be rewritten.
void CompressDxt1Block(DWORD colors[16], BYTE* block);
void CompressDxt3Block(const DWORD colors[16], BYTE* block);
void CompressDxt5Block(const DWORD colors[16], BYTE* block);

// Fits the colour block to the pixels whose red, green and blue bytes do not all
// lie within [keyLow, keyHigh] per channel (only those bytes of the keys count);
// the excluded pixels get index 3 of the three-colour mode.
void CompressColorBlock(const DWORD colors[16], BYTE* block, DWORD keyLow, DWORD keyHigh);
// CompressColorBlock with no pixel excluded.
void CompressOpaqueColorBlock(const DWORD colors[16], BYTE* block);

// 5:6:5 to 8-bit channels by bit replication, alpha 255.
inline DWORD ExpandRgb565(WORD c) {
    const DWORD r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// The top bits of red, green and blue as 5:6:5.
inline WORD PackRgb565(DWORD color) {
    const DWORD r = (color >> 16) & 255, g = (color >> 8) & 255, b = color & 255;
    return static_cast<WORD>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
