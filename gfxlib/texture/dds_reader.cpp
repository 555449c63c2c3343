#include "gfxlib/texture/decoded_image.h"

// Not built yet: refuses everything.
HRESULT DecodedImage::ReadDds(const void*, UINT) { return E_NOTIMPL; }
