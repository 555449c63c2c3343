#include "gfxlib/texture/decoded_image.h"

// Not built yet: refuses everything.
HRESULT DecodedImage::ReadBmpFile(const void*, UINT) { return E_NOTIMPL; }
HRESULT DecodedImage::ReadDib(const void*, UINT) { return E_NOTIMPL; }
