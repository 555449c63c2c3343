/*
 * Creates one windowed software device on SDL's dummy video driver on the first call and hands the
 * same device to every later caller. BenchSurface makes a single-level managed texture from that
 * device and takes its top surface, releasing both in its destructor. When there is no device or a
 * creation step fails, the surface stays null, which Valid reports.
 */
#include "bench_device.h"

#include <cstdlib>

IDirect3DDevice8* BenchDevice() {
    static IDirect3DDevice8* device = [] {
        // The last argument 0 keeps a video driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        // A failed creation leaves a null device, and the static keeps it, so later calls do not
        // retry.
        if (!d3d) return static_cast<IDirect3DDevice8*>(nullptr);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        // With an unknown format, the windowed device takes the display's format.
        p.BackBufferFormat = D3DFMT_UNKNOWN;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        IDirect3DDevice8* created = nullptr;
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                          &created);
        return created;
    }();
    return device;
}

BenchSurface::BenchSurface(D3DFORMAT format, UINT width, UINT height) {
    IDirect3DDevice8* device = BenchDevice();
    if (!device || FAILED(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture_))) return;
    if (FAILED(texture_->GetSurfaceLevel(0, &surface_))) surface_ = nullptr;
}

BenchSurface::~BenchSurface() {
    if (surface_) surface_->Release();
    if (texture_) texture_->Release();
}
