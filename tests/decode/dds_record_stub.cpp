// Temporary: the record's construction and destruction until the shared
// definitions are merged in.
#include <cstdlib>

#include "gfxlib/texture/decoded_image.h"

DecodedImage::DecodedImage()
    : Format(D3DFMT_UNKNOWN), Pixels(nullptr), Pitch(0), Rect{}, Palette(nullptr), OwnsPixels(FALSE),
      OwnsPalette(FALSE), NextLevel(nullptr), NextFace(nullptr) {}

DecodedImage::~DecodedImage() {
    if (OwnsPixels) std::free(Pixels);
    if (OwnsPalette) std::free(Palette);
    delete NextLevel;
    delete NextFace;
}
