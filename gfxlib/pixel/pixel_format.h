// The pixel format table: one row per format the library reads or writes.
#pragma once

#include "platform/d3d8/d3d8.h"

constexpr DWORD FORMATKIND_RGB = 0;
constexpr DWORD FORMATKIND_PALETTE = 1;
constexpr DWORD FORMATKIND_LUMINANCE = 2;
constexpr DWORD FORMATKIND_SIGNED = 3;

struct PixelFormatInfo {
    DWORD format;
    DWORD kind;
    DWORD bitsPerPixel;
    DWORD extraBits;
    DWORD alphaBits;
    DWORD redBits;
    DWORD greenBits;
    DWORD blueBits;
    DWORD substitutable;
    DWORD known;
};

// Number of listed rows (the default row not counted).
constexpr int PIXEL_FORMAT_COUNT = 29;

// The listed rows in table order; PixelFormatTable()[PIXEL_FORMAT_COUNT] is the default row.
const PixelFormatInfo* PixelFormatTable();

// The row of `format`, or the default row when the format is not listed. Never null.
const PixelFormatInfo* FindPixelFormatInfo(D3DFORMAT format);
