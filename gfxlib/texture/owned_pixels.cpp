/*
 * Before allocating, checks that pitch times height fits MAX_IMAGE_BYTES by testing height against
 * MAX_IMAGE_BYTES / pitch, so the product cannot wrap.
 */
#include "gfxlib/texture/owned_pixels.h"

#include "gfxlib/texture/image_memory.h"

HRESULT AllocateOwnedPixels(DecodedImage* image, uint64_t pitch, uint64_t height) {
    // A pitch of 4000 allows at most 1,073,741 rows.
    if (pitch == 0 || height == 0 || pitch > UINT32_MAX || height > MAX_IMAGE_BYTES / pitch) return E_FAIL;
    BYTE* pixels = AllocateImageBytes(pitch * height);
    if (!pixels) return E_OUTOFMEMORY;
    image->Pixels = pixels;
    image->Pitch = (UINT)pitch;
    image->OwnsPixels = TRUE;
    return S_OK;
}
