// A shortcut for converting rows of 8-bit-channel pixels (R8G8B8, A8R8G8B8,
// X8R8G8B8) into packed RGB formats. Every field of such a destination depends
// on one source byte and the pixel's rounding offset only, so its values are
// looked up in tables filled once per copy by the two codecs themselves: the
// result is exactly what DecodeRow and EncodeRow would give.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"

// Converts the whole region of `source` into `dest` (equal sizes) through the
// tables. Returns E_NOTIMPL when the pair is not served (other formats, a
// colour key, volumes, regions too small to repay the tables) and
// E_OUTOFMEMORY when the tables cannot be had; nothing is written then.
HRESULT ConvertThroughTables(const PixelCodec& source, const PixelCodec& dest);
