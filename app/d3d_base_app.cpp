// Construction, the main loop and the orderly shutdown.
#include "app/d3d_base_app.h"

#include "app/window_proc.h"

namespace {

// A function-local static holds the pointer, so it is null before any application object is
// constructed, whatever order static objects are built in.
CD3DBaseApp*& ApplicationSlot() {
    static CD3DBaseApp* application = nullptr;
    return application;
}

}  // namespace

CD3DBaseApp* TheApplication() {
    return ApplicationSlot();
}

CD3DBaseApp::CD3DBaseApp()
    : name("Sin Nombre"),
      width(0),
      height(0),
      fullScreen(0),
      window(nullptr),
      instance(nullptr),
      quit(0),
      d3d(nullptr),
      device(nullptr) {
    ApplicationSlot() = this;
}

CD3DBaseApp::~CD3DBaseApp() {
    // The slot is cleared only if this object still holds it, so destroying an older object leaves
    // a newer one reachable.
    if (ApplicationSlot() == this) ApplicationSlot() = nullptr;
}

// The order is needed: InitD3D creates the device on the window, and InitScene needs the device.
// active is set last, so a throw from any step leaves it at 0 and nothing is updated or rendered.
void CD3DBaseApp::Create(HINSTANCE instanceHandle) {
    instance = instanceHandle;
    InitWindow();
    InitD3D();
    InitScene();
    active = 1;
}

void CD3DBaseApp::Run() {
    // quit is looked at once per pass: a message that sets it still gets its frame.
    while (!quit) {
        PumpMessage();
        if (active) {
            Update();
            Render();
        }
    }
    Shutdown();
}

void CD3DBaseApp::SetActive(BYTE flag) {
    active = flag;
}

void CD3DBaseApp::HandleException(D3DException exception) {
    Shutdown();
    exception.Show();
}

// Handles at most one message per call; when the queue is empty it returns at once, so the frame
// runs without waiting for input.
void CD3DBaseApp::PumpMessage() {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Releases in the reverse order of Create; ReleaseD3D and ReleaseWindow check what exists, so this
// can follow a Create that threw partway, as HandleException does.
void CD3DBaseApp::Shutdown() {
    ReleaseScene();
    ReleaseD3D();
    ReleaseWindow();
    active = 0;
}

// The device goes before the Direct3D object that made it, and each pointer is nulled so a later
// call skips it.
void CD3DBaseApp::ReleaseD3D() {
    if (device) {
        device->Release();
        device = nullptr;
    }
    if (d3d) {
        d3d->Release();
        d3d = nullptr;
    }
}

void CD3DBaseApp::ReleaseWindow() {
    if (window) {
        if (DestroyWindow(window)) {
            // Whatever the destruction left queued, WM_QUIT included, is handled now.
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        } else {
            MessageBoxA(nullptr, "Fallo en la destrucci\xF3n de ventana", name.c_str(), MB_TOPMOST | MB_ICONERROR);
        }
        window = nullptr;
    }
    // Runs even when no window was made; a failure shows an error box titled with the
    // application's name.
    if (!UnregisterClassA(kWindowClassName, instance))
        MessageBoxA(nullptr, "Fallo en el retiro de registro", name.c_str(), MB_TOPMOST | MB_ICONERROR);
}
