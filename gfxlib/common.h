// Values shared by every part of the library: the filter word, USE_DEFAULT and
// the library's own result code.
#pragma once

#include "platform/d3d8/d3d8.h"

constexpr DWORD USE_DEFAULT = 0xFFFFFFFFu;

// Filter word: bits 0-15 the filter type, then the flags; bits 20-31 zero.
constexpr DWORD FILTER_NONE = 1;
constexpr DWORD FILTER_POINT = 2;
constexpr DWORD FILTER_LINEAR = 3;
constexpr DWORD FILTER_TRIANGLE = 4;
constexpr DWORD FILTER_BOX = 5;
constexpr DWORD FILTER_MIRROR_U = 0x00010000;
constexpr DWORD FILTER_MIRROR_V = 0x00020000;
constexpr DWORD FILTER_MIRROR_W = 0x00040000;
constexpr DWORD FILTER_MIRROR = FILTER_MIRROR_U | FILTER_MIRROR_V | FILTER_MIRROR_W;
constexpr DWORD FILTER_DITHER = 0x00080000;

// No image reader accepts the data.
constexpr HRESULT GFXERR_INVALIDDATA = MAKE_HRESULT_VALUE(0x88760B59u);
