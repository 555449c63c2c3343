// The application framework: window, Direct3D object and device, main loop and
// orderly shutdown. A concrete application derives from it, sets name and size
// and fills in the four scene operations.
#pragma once

#include <string>

#include "app/d3d_exception.h"
#include "platform/d3d8/d3d8.h"
#include "platform/windows.h"

class CD3DBaseApp {
public:
    CD3DBaseApp();

    virtual void Run();
    virtual void SetActive(BYTE flag);
    virtual void HandleException(D3DException exception);
    virtual void Update() = 0;
    virtual void Render() = 0;
    virtual void InitScene() = 0;
    // Must tolerate resources that were never created.
    virtual void ReleaseScene() = 0;

    // The start-up question: 1 full screen, 0 windowed; ends the process with
    // exit code 5 when cancelled and 10 when no box can be shown.
    static BYTE AskFullScreen();

    void Create(HINSTANCE instanceHandle);
    void InitWindow();
    void InitD3D();
    D3DFORMAT GetGraphMode();
    void PumpMessage();
    void Shutdown();
    void ReleaseD3D();
    void ReleaseWindow();
    void ClearScreen(D3DCOLOR color);
    void SetupCamera(const D3DVECTOR& eye, const D3DVECTOR& at, const D3DVECTOR& up, DWORD lighting, DWORD zEnable);

    std::string name;
    int32_t width;
    int32_t height;
    BYTE fullScreen;
    HWND window;
    HINSTANCE instance;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    BYTE active = 0;
    BYTE quit;
    IDirect3D8* d3d;
    IDirect3DDevice8* device;

protected:
    // Never deleted through the base; the one application object is static.
    ~CD3DBaseApp();
};

// The application object the entry point and the window procedure act on:
// the most recently constructed one still alive.
CD3DBaseApp* TheApplication();

// Create and Run on the application object; a D3DException ends both and is
// handed to HandleException. Returns 0 in every case.
int RunApplication(CD3DBaseApp& app, HINSTANCE instance);
