#include "gfxlib/texture/decoded_image.h"

// Not built yet: refuses everything.
HRESULT DecodedImage::ReadPng(const void*, UINT) { return E_NOTIMPL; }
