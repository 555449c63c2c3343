// Fitting a texture request (size, level count, format) to what a device can
// create, and creating the fitted texture.
#pragma once

#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_format.h"

// Score of a rejected candidate in ScoreFormatMatch.
constexpr DWORD FORMAT_MATCH_REJECTED = 0xFFFFFFFFu;

// How far `candidate` is from `requested`: lower is better. A missing channel
// costs most, each missing bit 65536, a surplus channel 256, each surplus bit 1.
// FORMAT_MATCH_REJECTED when the candidate may not stand in for the request.
DWORD ScoreFormatMatch(const PixelFormatInfo* requested, const PixelFormatInfo* candidate);

// Replaces the pointed-to values by what the device can create. Any pointer may
// be null: Width, Height and MipLevels then read as USE_DEFAULT, Format as
// D3DFMT_UNKNOWN, and nothing is written through it.
HRESULT FitTextureRequest(IDirect3DDevice8* device, UINT* Width, UINT* Height, UINT* MipLevels, DWORD Usage,
                          D3DFORMAT* Format, D3DPOOL Pool);

// FitTextureRequest on copies of the arguments, then CreateTexture into *Texture.
HRESULT CreateFittedTexture(IDirect3DDevice8* device, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                            D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** Texture);
