// InitD3D and GetGraphMode: the Direct3D object and the device.
#include <cstring>

#include "app/d3d_base_app.h"

// Creates the Direct3D object, reads the desktop display mode, then creates a HAL device on the
// window; each failure throws, and what was already created stays in the members for Shutdown to
// release.
void CD3DBaseApp::InitD3D() {
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d) throw D3DException("<CD3DBaseApp::InitD3D(void)>\nError intentando crear Direct 3D");

    D3DDISPLAYMODE displayMode;
    // The desktop mode's format becomes the back buffer format when running windowed.
    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &displayMode)))
        throw D3DException("<CD3DBaseApp::InitD3D(void)>\nError capturando el modo de video");

    D3DPRESENT_PARAMETERS parameters;
    std::memset(&parameters, 0, sizeof parameters);
    // Full screen uses the application's width and height and a 16-bit format from GetGraphMode,
    // which can throw too.
    if (fullScreen) {
        parameters.BackBufferWidth = UINT(width);
        parameters.BackBufferHeight = UINT(height);
        parameters.BackBufferFormat = GetGraphMode();
        parameters.Windowed = FALSE;
    } else {
        // Zero sizes: the back buffer takes the client area's size.
        parameters.BackBufferFormat = displayMode.Format;
        parameters.Windowed = TRUE;
    }
    parameters.BackBufferCount = 2;
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    // No depth-stencil buffer is requested.
    parameters.EnableAutoDepthStencil = FALSE;

    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &parameters, &device))) {
        device = nullptr;  // d3d stays for Shutdown to release
        throw D3DException("<CD3DBaseApp::InitD3D(void)>\nError creando el dispositivo de Direct 3D");
    }
}

// Returns the first candidate the default adapter's HAL accepts as both display and back buffer
// format in full screen, R5G6B5 before X1R5G5B5; throws when neither passes.
D3DFORMAT CD3DBaseApp::GetGraphMode() {
    static const D3DFORMAT kCandidates[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    for (D3DFORMAT format : kCandidates)
        if (SUCCEEDED(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, format, format, FALSE))) return format;
    throw D3DException("<CD3DBaseApp::GetGraphMode(void)>\nNo se pudo encontrar un modo de video adecuado.");
}
