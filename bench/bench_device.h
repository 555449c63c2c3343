// The software device the benchmarks draw textures from, and one-level
// textures standing in for plain surfaces.
#pragma once
#include "platform/d3d8/d3d8.h"

// One windowed software device for the whole run (made on first use).
IDirect3DDevice8* BenchDevice();

// A managed texture of one level and that level's surface.
class BenchSurface {
public:
    BenchSurface(D3DFORMAT format, UINT width, UINT height);
    ~BenchSurface();
    BenchSurface(const BenchSurface&) = delete;
    BenchSurface& operator=(const BenchSurface&) = delete;
    IDirect3DSurface8* Surface() const { return surface_; }
    bool Valid() const { return surface_ != nullptr; }

private:
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DSurface8* surface_ = nullptr;
};
