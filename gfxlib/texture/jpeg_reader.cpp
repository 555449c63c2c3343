#include "gfxlib/texture/decoded_image.h"

// Not built yet: refuses everything.
HRESULT DecodedImage::ReadJpeg(const void*, UINT) { return E_NOTIMPL; }
