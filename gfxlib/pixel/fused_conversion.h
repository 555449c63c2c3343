// Row conversion of 8-bit blue, green, red (alpha) sources into packed RGB
// formats without the ColorRGBA rows in between: eight pixels at a time with
// AVX2, the same single-precision operations as DecodeRow and EncodeRow, so
// the result is theirs bit for bit.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"

// Converts the whole region of `source` into `dest` (equal sizes). Returns
// E_NOTIMPL, writing nothing, when the pair is not served (other formats, a
// colour key, a processor without AVX2).
HRESULT ConvertFused(const PixelCodec& source, const PixelCodec& dest);
