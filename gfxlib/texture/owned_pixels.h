// The pixel buffer a reader allocates for its decoded picture.
#pragma once

#include <cstdint>

#include "gfxlib/texture/decoded_image.h"

// Allocates pitch x height bytes as the record's own pixels and sets Pixels,
// Pitch and OwnsPixels. E_FAIL when the buffer could not be addressed with
// 32-bit sizes, E_OUTOFMEMORY when the allocation fails.
HRESULT AllocateOwnedPixels(DecodedImage* image, uint64_t pitch, uint64_t height);
