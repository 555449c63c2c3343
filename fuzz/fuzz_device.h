// A small windowed software device without a window, for the fuzz targets.
#pragma once

#include "platform/d3d8/d3d8.h"

inline IDirect3DDevice8* CreateFuzzDevice(IDirect3D8* d3d, UINT size) {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = size;
    p.BackBufferHeight = size;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device);
    return device;
}
