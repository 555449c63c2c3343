#include "gfxlib/texture/owned_pixels.h"

#include <cstdlib>

HRESULT AllocateOwnedPixels(DecodedImage* image, uint64_t pitch, uint64_t height) {
    if (pitch == 0 || height == 0 || pitch > UINT32_MAX || height > UINT32_MAX / pitch) return E_FAIL;
    BYTE* pixels = (BYTE*)std::malloc((size_t)(pitch * height));
    if (!pixels) return E_OUTOFMEMORY;
    image->Pixels = pixels;
    image->Pitch = (UINT)pitch;
    image->OwnsPixels = TRUE;
    return S_OK;
}
