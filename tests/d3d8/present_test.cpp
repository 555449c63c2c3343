// The device in a real window (SDL's dummy driver): the back buffer takes the
// client area, and Present shows it there.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_testing.h"
#include "platform/windows.h"
#include "platform/window/window_testing.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message goes to default handling; the test needs only a window with a client area.
    return DefWindowProcA(window, message, wParam, lParam);
}

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps any SDL_VIDEODRIVER already set in the environment; otherwise
        // the dummy driver is used.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        d3dtest::ResetAll();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.hInstance = Instance();
        windowClass.lpszClassName = "Prueba del dispositivo";
        ASSERT_NE(RegisterClassA(&windowClass), 0);
        window = CreateWindowExA(0, "Prueba del dispositivo", "Ventana", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr,
                                 nullptr, Instance(), nullptr);
        ASSERT_NE(window, nullptr);
        // This may return null. TearDown checks for that before releasing.
        d3d = Direct3DCreate8(D3D_SDK_VERSION);
    }
    void TearDown() override {
        if (d3d) d3d->Release();
        DestroyWindow(window);
        UnregisterClassA("Prueba del dispositivo", Instance());
    }
    // The address of a function-local static gives one fixed, non-null HINSTANCE, shared by
    // registration, window creation and unregistration.
    static HINSTANCE Instance() {
        static int anchor;
        return reinterpret_cast<HINSTANCE>(&anchor);
    }

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
};

}  // namespace

TEST_F(PresentTest, WindowedBackBufferFillsTheClientAreaAndIsShown) {
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    D3DDISPLAYMODE mode;
    d3d->GetAdapterDisplayMode(0, &mode);
    // The back buffer size is left at zero, so in windowed mode CreateDevice writes the client
    // size back into p.
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferFormat = mode.Format;
    p.BackBufferCount = 2;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window;
    p.Windowed = TRUE;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device), D3D_OK);
    EXPECT_EQ(LONG(p.BackBufferWidth), client.right);
    EXPECT_EQ(LONG(p.BackBufferHeight), client.bottom);

    // The rectangle covers the lower-right quarter of the client area, from (right/2, bottom/2) to
    // the corner.
    const D3DRECT lowerRight{client.right / 2, client.bottom / 2, client.right, client.bottom};
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    device->Clear(1, &lowerRight, D3DCLEAR_TARGET, 0xFFFF8000, 1.0f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(wintest::ReadWindowPixels(window, &shown, &width, &height));
    ASSERT_EQ(width, client.right);
    ASSERT_EQ(height, client.bottom);
    // Pixels are compared without alpha. The first pixel keeps the full clear, and index
    // (height-1)*width + width-1 is the bottom-right pixel, which lies inside lowerRight.
    EXPECT_EQ(shown[0], 0x102030u);
    EXPECT_EQ(shown[size_t(height - 1) * width + width - 1], 0xFF8000u);
    EXPECT_EQ(device->Release(), 0u);
}
