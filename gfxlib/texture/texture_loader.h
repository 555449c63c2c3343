// Texture creation from an image file (BMP, DIB, TGA, PPM, DDS, JPEG, PNG,
// recognised by content): decode, fit to the device, create, fill every level.
#pragma once

#include "gfxlib/common.h"
#include "gfxlib/texture/decoded_image.h"

// Every default: size, levels and filters from the file and device, format from
// the file, usage 0, D3DPOOL_MANAGED, no colour key.
HRESULT LoadTextureFromFile(IDirect3DDevice8* device, const char* fileName, IDirect3DTexture8** Texture);

// Width, Height, MipLevels 0 or USE_DEFAULT take the image's values (levels: a full
// chain); Format D3DFMT_UNKNOWN follows the image; Filter and MipFilter USE_DEFAULT
// pick by the image's format; ColorKey 0 is no key. SrcInfo and Palette (256
// entries) may be null. *Texture is written only on success.
HRESULT LoadTextureFromFileEx(IDirect3DDevice8* device, const char* fileName, UINT Width, UINT Height,
                              UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                              DWORD MipFilter, D3DCOLOR ColorKey, ImageInfo* SrcInfo, PALETTEENTRY* Palette,
                              IDirect3DTexture8** Texture);

// As LoadTextureFromFileEx, from a whole image file held in memory.
HRESULT LoadTextureFromData(IDirect3DDevice8* device, const void* data, UINT size, UINT Width, UINT Height,
                            UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                            DWORD MipFilter, D3DCOLOR ColorKey, ImageInfo* SrcInfo, PALETTEENTRY* Palette,
                            IDirect3DTexture8** Texture);
