// The two halves of the exact-halving box filter, exposed so that the integer
// loops can be checked against the floating-point path.
#pragma once

#include "gfxlib/pixel/pixel_codec.h"

// Averages 2x2 blocks directly on the packed pixels of two codecs of the same
// format (dest = source halved, both at least one pixel). Each channel becomes
// (c0 + c1 + c2 + c3 + 2) >> 2; X bits are written as zero. Returns E_NOTIMPL
// for a format without an integer loop.
HRESULT AveragePacked2x2(const PixelCodec& source, PixelCodec& dest);

// The same halving through DecodeRow and EncodeRow in single precision.
// Returns E_OUTOFMEMORY when the row buffers cannot be had.
HRESULT AverageRows2x2(PixelCodec& source, PixelCodec& dest);
