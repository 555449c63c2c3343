// A software device on a hidden window for tests, and helpers to fill and read
// textures and the back buffer.
#pragma once

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_testing.h"
#include "platform/windows.h"

namespace testing_support {

// Registers the window class on every call and ignores the result, because a repeat registration
// of the same name only fails and leaves the first one in place. No WS_VISIBLE style is passed, so
// the window is created hidden.
inline HWND CreateTestWindow(int width, int height) {
    static const char* const CLASS_NAME = "VelmoraTestWindow";
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassA(&windowClass);  // 0 when already registered: fine
    return CreateWindowExA(0, CLASS_NAME, "test", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}

// Owns a window, a Direct3D object and a windowed device. Install a profile
// before constructing it.
class TestDevice {
public:
    // The window is 64 pixels larger than the back buffer each way. If Direct3DCreate8 returns
    // null, the constructor stops there and get() stays null. Tests check get() against null
    // before using the device.
    explicit TestDevice(UINT width = 256, UINT height = 256) {
        window = CreateTestWindow(static_cast<int>(width) + 64, static_cast<int>(height) + 64);
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
        if (d3d == nullptr) return;
        D3DDISPLAYMODE mode = {};
        d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = width;
        parameters.BackBufferHeight = height;
        // The back buffer copies the adapter's current display format so that the windowed device
        // matches the desktop. The 32-bit readers below only read this buffer correctly when that
        // format is 32 bits per pixel.
        parameters.BackBufferFormat = mode.Format;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = window;
        parameters.Windowed = TRUE;
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                          &parameters, &device);
    }
    // Releases in reverse order of creation: the device, then the Direct3D object that made it,
    // then the window the device presented to.
    ~TestDevice() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (window) DestroyWindow(window);
    }
    // Copying is deleted because two copies would each release the same device, Direct3D object
    // and window in their destructors.
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    // Both accessors hand out the raw pointer without adding a reference, so the pointer is valid
    // only while this TestDevice lives.
    IDirect3DDevice8* get() const { return device; }
    IDirect3DDevice8* operator->() const { return device; }

private:
    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
};

// The default profile reduced to the given texture formats.
inline d3dtest::DeviceProfile ProfileWithFormats(std::vector<D3DFORMAT> formats) {
    // Only the format list differs from the default profile. The result takes effect only when
    // installed with InstallProfile before a TestDevice is constructed.
    d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
    profile.textureFormats = std::move(formats);
    return profile;
}

// 32-bit pixels of a locked rectangle, row by row.
inline std::vector<DWORD> ReadPixels32(const D3DLOCKED_RECT& locked, UINT width, UINT height) {
    // Copies width * 4 bytes per row and steps the source by Pitch, which can exceed width * 4 for
    // padded rows. For example, width 60 with pitch 256 copies 240 bytes per row and skips 16.
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (UINT y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width], static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch,
                    width * 4);
    return pixels;
}

// Level `level` of a lockable 32-bit texture.
inline std::vector<DWORD> ReadLevel32(IDirect3DTexture8* texture, UINT level) {
    D3DSURFACE_DESC desc = {};
    // The level's own size comes from GetLevelDesc; for example, level 2 of a 64 x 64 texture is
    // 16 x 16. A failed lock returns an empty vector.
    texture->GetLevelDesc(level, &desc);
    D3DLOCKED_RECT locked = {};
    if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return {};
    std::vector<DWORD> pixels = ReadPixels32(locked, desc.Width, desc.Height);
    texture->UnlockRect(level);
    return pixels;
}

// `pixels` must hold at least width * height entries of that level, packed with no row padding. A
// failed lock returns without writing anything.
inline void WriteLevel32(IDirect3DTexture8* texture, UINT level, const std::vector<DWORD>& pixels) {
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(level, &desc);
    D3DLOCKED_RECT locked = {};
    if (FAILED(texture->LockRect(level, &locked, nullptr, 0))) return;
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, &pixels[static_cast<size_t>(y) * desc.Width],
                    desc.Width * 4);
    texture->UnlockRect(level);
}

// The back buffer's pixels (32-bit back buffer formats).
inline std::vector<DWORD> ReadBackBuffer(IDirect3DDevice8* device, UINT* width = nullptr, UINT* height = nullptr) {
    IDirect3DSurface8* surface = nullptr;
    // If GetBackBuffer fails, the function returns empty and the size outputs are left untouched.
    // Otherwise the surface is released whether or not the lock succeeded, and the size is
    // reported even when the pixels come back empty.
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface))) return {};
    D3DSURFACE_DESC desc = {};
    surface->GetDesc(&desc);
    std::vector<DWORD> pixels;
    D3DLOCKED_RECT locked = {};
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        pixels = ReadPixels32(locked, desc.Width, desc.Height);
        surface->UnlockRect();
    }
    surface->Release();
    if (width) *width = desc.Width;
    if (height) *height = desc.Height;
    return pixels;
}

}  // namespace testing_support
