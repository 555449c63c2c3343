/*
 * Drives the application fixture's app through failed and successful start-ups, then checks how it
 * shuts down. A table of failure cases each arms one injected window or Direct3D fault before
 * RunApplication, then compares every message box the window test layer recorded, in order, with
 * the case's texts; the last box must always be the exception's. The other tests call Create
 * directly, inspect the window, back buffer, camera matrices and presented pixels, then call
 * Shutdown. Each test ends with ExpectNothingLeft, so every test must release what it created.
 */
#include <cctype>

#include "tests/app/app_fixture.h"

namespace {

// Caption expected only on the last box, the one reporting the exception; the boxes before it must
// carry a different caption.
const char* const kExceptionCaption = "An Exception has Occurred!!!";

// One set-up failure. arm installs the fault, boxes lists every expected box text, and
// windowCreated says whether the app held a window when the scene was released.
struct FailureCase {
    const char* label;
    // The table's lambdas capture nothing, so they convert to this plain function pointer.
    void (*arm)();
    std::vector<std::string> boxes;  // in the order shown
    // False only for the two window-step faults; every Direct3D fault comes after the window
    // exists.
    bool windowCreated;
};

// gtest names each instance from label, so labels must stay distinct once reduced to their letters
// and digits. The register-class case already expects a shutdown box ahead of the exception's.
const FailureCase kFailureCases[] = {
    {"register class", [] { wintest::FailWindowCall(wintest::WindowFault::RegisterClass); },
     {"Fallo en el retiro de registro", "<CD3DBaseApp::InitWindow(void)>\nError registering window class"},
     false},
    {"create window", [] { wintest::FailWindowCall(wintest::WindowFault::CreateWindow); },
     {"<CD3DBaseApp::InitWindow(void)>\nError abriendo la ventana"}, false},
    {"Direct3D object", [] { d3dtest::FailCall(d3dtest::Fault::Direct3DCreate, E_FAIL); },
     {"<CD3DBaseApp::InitD3D(void)>\nError intentando crear Direct 3D"}, true},
    {"display mode", [] { d3dtest::FailCall(d3dtest::Fault::GetAdapterDisplayMode, E_FAIL); },
     {"<CD3DBaseApp::InitD3D(void)>\nError capturando el modo de video"}, true},
    {"device", [] { d3dtest::FailCall(d3dtest::Fault::CreateDevice, E_OUTOFMEMORY); },
     {"<CD3DBaseApp::InitD3D(void)>\nError creando el dispositivo de Direct 3D"}, true},
    // Shutdown runs before the exception's box: its own failures are shown first.
    {"device, then the window cannot be destroyed",
     [] {
         // Both faults are armed before the run. The device fault throws, and the later destroy
         // failure adds its own box, followed by the same box text the register-class case shows.
         d3dtest::FailCall(d3dtest::Fault::CreateDevice, E_FAIL);
         wintest::FailWindowCall(wintest::WindowFault::DestroyWindow);
     },
     {"Fallo en la destrucci\xF3n de ventana", "Fallo en el retiro de registro",
      "<CD3DBaseApp::InitD3D(void)>\nError creando el dispositivo de Direct 3D"},
     true},
};

}  // namespace

// AppTest made value-parameterised: each instance reads one FailureCase through GetParam.
class SetUpFailure : public AppTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SetUpFailure, ShutsDownThenShowsTheException) {
    const FailureCase& failure = GetParam();
    // The fault must be in place before RunApplication starts, so that set-up meets it.
    failure.arm();

    // A failed set-up still returns 0 once the exception has been reported.
    EXPECT_EQ(0, RunApplication(app, Instance()));

    // Compares every box text in display order, not only the last one.
    EXPECT_EQ(failure.boxes, BoxTexts());
    const std::vector<wintest::ShownMessageBox> shown = wintest::MessageBoxesShown();
    // ASSERT stops the test here, because shown.back() on an empty vector would be undefined.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(kExceptionCaption, shown.back().caption);
    EXPECT_EQ(MB_ICONERROR, shown.back().type);
    EXPECT_EQ(nullptr, shown.back().owner);
    // Each box before the last uses the other caption plus MB_TOPMOST. The bound i + 1 < size
    // skips the last box and cannot underflow, because the vector is known not to be empty.
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_EQ("Prueba", shown[i].caption);
        EXPECT_EQ(MB_TOPMOST | MB_ICONERROR, shown[i].type);
    }
    // The scene is released exactly once, even when set-up stopped partway.
    EXPECT_EQ(1, app.sceneReleases);
    EXPECT_EQ(failure.windowCreated, app.windowAtRelease != nullptr);
    // No case ever gets as far as a working device, so none is present when the scene is released.
    EXPECT_FALSE(app.deviceAtRelease);
    EXPECT_EQ(nullptr, app.window);
    EXPECT_EQ(nullptr, app.d3d);
    EXPECT_EQ(0, app.active);
    ExpectNothingLeft();
}

// Test names keep only letters and digits from the label. "register class" becomes registerclass,
// and "Direct3D object" becomes Direct3Dobject.
INSTANTIATE_TEST_SUITE_P(EachStep, SetUpFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// When only device creation fails, the window and the Direct3D object are both still held at scene
// release, and both are gone by the end.
TEST_F(AppTest, DeviceFailureAfterWindowReleasesEverything) {
    d3dtest::FailCall(d3dtest::Fault::CreateDevice, E_FAIL);
    RunApplication(app, Instance());
    EXPECT_TRUE(app.windowAliveAtRelease);
    EXPECT_TRUE(app.d3dAtRelease);  // the Direct3D object stays for Shutdown to release
    // The window recorded at release has since been destroyed.
    EXPECT_FALSE(IsWindow(app.windowAtRelease));
    // A second unregister fails with ERROR_CLASS_DOES_NOT_EXIST, which shows that shutdown already
    // removed the class.
    EXPECT_FALSE(UnregisterClassA(kWindowClassName, Instance()));
    EXPECT_EQ(ERROR_CLASS_DOES_NOT_EXIST, GetLastError());
    ExpectNothingLeft();
}

TEST_F(AppTest, ExceptionInAFrameShutsDownAndReturnsZero) {
    // Update throws on the first frame. The exception ends the run, Render never runs, and the box
    // text starts with the thrower's prefix.
    app.failUpdate = true;
    EXPECT_EQ(0, RunApplication(app, Instance()));
    EXPECT_EQ(1, app.updates);
    EXPECT_EQ(0, app.renders);
    EXPECT_EQ((std::vector<std::string>{"<RecordingApp::Update>\nfallo"}), BoxTexts());
    ExpectNothingLeft();
}

TEST_F(AppTest, WindowedRunEndsInOrderedShutdown) {
    // fullScreen is not set here, and Create yields a window that is not full screen.
    app.Create(Instance());
    EXPECT_EQ(1, app.active);
    ASSERT_NE(nullptr, app.window);
    EXPECT_FALSE(IsFullScreenWindow(app.window));

    // 640x480 is the outer size; the back buffer takes the client area's.
    RECT client;
    ASSERT_TRUE(GetClientRect(app.window, &client));
    // The outer width 640 loses one sizing frame on each side. For example, with SM_CXFRAME at 4
    // the client width is 632.
    EXPECT_EQ(640 - 2 * GetSystemMetrics(SM_CXFRAME), client.right);
    // The height also loses the caption bar on top of the two frames.
    EXPECT_EQ(480 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION), client.bottom);
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(D3D_OK, app.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer));
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    backBuffer->Release();
    // The windowed back buffer takes the client size, not the 640x480 outer size.
    EXPECT_EQ(UINT(client.right), desc.Width);
    EXPECT_EQ(UINT(client.bottom), desc.Height);
    EXPECT_EQ(D3DFMT_X8R8G8B8, desc.Format);

    // The window goes last: by then the device and the Direct3D object are released.
    static long liveWhenWindowDestroyed;
    // The variable is static so the captureless hook lambda can assign it. It is reset before the
    // hook is installed.
    liveWhenWindowDestroyed = -1;
    // Records how many Direct3D objects are live at the moment the window is destroyed.
    wintest::WatchDestroyWindow([](HWND) { liveWhenWindowDestroyed = d3dtest::LiveObjects(); });

    // One pass takes the close box's message, still runs its frame, then shuts down.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // The handle is kept now because shutdown sets app.window to null.
    const HWND window = app.window;
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    // The close message is the only one queued, yet a frame still runs, which shows that a pass
    // takes its message and draws before the quit is checked.
    app.Run();
    EXPECT_EQ(1, app.updates);
    EXPECT_EQ(1, app.renders);

    EXPECT_EQ(1, app.sceneReleases);
    // All three must still exist when the scene is released, so the scene is released before any
    // of them.
    EXPECT_TRUE(app.windowAliveAtRelease && app.deviceAtRelease && app.d3dAtRelease);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, app.device);
    EXPECT_EQ(nullptr, app.d3d);
    EXPECT_EQ(0, app.active);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(UnregisterClassA(kWindowClassName, Instance()));  // already unregistered
    ExpectNothingLeft();
    // Equal counts mean nothing was released after the window went, so the device and the Direct3D
    // object were already gone by then.
    EXPECT_EQ(d3dtest::LiveObjects(), liveWhenWindowDestroyed);
}

namespace {

// One adapter setup: accepted is the profile's list of full-screen formats, and expected is the
// format the app must choose.
struct FullScreenCase {
    std::vector<D3DFORMAT> accepted;
    D3DFORMAT expected;  // D3DFMT_UNKNOWN: no mode fits
};

}  // namespace

TEST_F(AppTest, FullScreenTakesTheFirstAccepted16BitMode) {
    const FullScreenCase cases[] = {
        {{D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}, D3DFMT_R5G6B5},
        {{D3DFMT_X1R5G5B5}, D3DFMT_X1R5G5B5},
        {{}, D3DFMT_UNKNOWN},
    };
    for (const FullScreenCase& c : cases) {
        // Names the expected format in any failure message from this iteration.
        SCOPED_TRACE(c.expected);
        d3dtest::DeviceProfile profile = d3dtest::DefaultProfile();
        // Only the full-screen format list differs from the default profile.
        profile.fullScreenFormats = c.accepted;
        d3dtest::InstallProfile(profile);
        wintest::ResetWindowTesting();
        app.fullScreen = 1;
        // With no format accepted, mode selection fails. RunApplication reports it in a single
        // box, and the loop continues with the next case.
        if (c.expected == D3DFMT_UNKNOWN) {
            RunApplication(app, Instance());
            EXPECT_EQ((std::vector<std::string>{
                          "<CD3DBaseApp::GetGraphMode(void)>\nNo se pudo encontrar un modo de video adecuado."}),
                      BoxTexts());
            continue;
        }
        // Running the cases in order shows the preference: {R5G6B5, X1R5G5B5} gives R5G6B5, and
        // X1R5G5B5 alone gives X1R5G5B5.
        app.Create(Instance());
        EXPECT_TRUE(IsFullScreenWindow(app.window));
        IDirect3DSurface8* backBuffer = nullptr;
        ASSERT_EQ(D3D_OK, app.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer));
        D3DSURFACE_DESC desc;
        backBuffer->GetDesc(&desc);
        backBuffer->Release();
        EXPECT_EQ(c.expected, desc.Format);
        // Full screen uses exactly 640x480, unlike windowed mode, where the size comes from the
        // client area.
        EXPECT_EQ(640u, desc.Width);
        EXPECT_EQ(480u, desc.Height);
        // Each case shuts down, so the next one starts from a released app.
        app.Shutdown();
    }
    ExpectNothingLeft();
}

TEST_F(AppTest, CameraAndClear) {
    app.Create(Instance());
    const D3DVECTOR eye = {0, 0, -4}, at = {0, 0, 0}, up = {0, 1, 0};
    app.SetupCamera(eye, at, up, 0, 1);

    D3DMATRIX view, projection;
    app.device->GetTransform(D3DTS_VIEW, &view);
    app.device->GetTransform(D3DTS_PROJECTION, &projection);
    // The eye sits at z = -4 looking at the origin, so the view matrix only shifts z by +4 and
    // leaves the axes unrotated.
    EXPECT_EQ(4.0f, view._43);
    EXPECT_EQ(1.0f, view._11);
    // These are the values of a left-handed perspective with near 1 and far 2000: _33 = 2000/1999
    // and _43 = -1 × _33.
    EXPECT_EQ(2000.0f / 1999.0f, projection._33);
    EXPECT_EQ(-(2000.0f / 1999.0f), projection._43);
    // _11 = cot(fov/2)/aspect. With fov pi/4, cot is 2.4142, and 2.4142 / 1.25 = 1.9314.
    EXPECT_NEAR(1.9314f, projection._11, 1e-4);  // aspect 1.25 whatever the client size
    DWORD zEnable = 99, lighting = 99;
    app.device->GetRenderState(D3DRS_ZENABLE, &zEnable);
    app.device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(DWORD(TRUE), zEnable);
    EXPECT_EQ(DWORD(FALSE), lighting);

    app.ClearScreen(0xFF123456u);
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(D3D_OK, app.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer));
    D3DLOCKED_RECT locked;
    ASSERT_EQ(D3D_OK, backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    // The back buffer is X8R8G8B8, so only the low 24 bits are compared.
    EXPECT_EQ(0x123456u, *static_cast<const uint32_t*>(locked.pBits) & 0xFFFFFFu);
    backBuffer->UnlockRect();
    backBuffer->Release();

    // Present shows the frame in the window's client area.
    app.device->Present(nullptr, nullptr, nullptr, nullptr);
    std::vector<uint32_t> shown;
    int shownWidth = 0, shownHeight = 0;
    ASSERT_TRUE(wintest::ReadWindowPixels(app.window, &shown, &shownWidth, &shownHeight));
    ASSERT_FALSE(shown.empty());
    // Checking the first and last pixels shows the clear reached both corners of the client area.
    EXPECT_EQ(0x123456u, shown[0]);
    EXPECT_EQ(0x123456u, shown.back());
    app.Shutdown();
    ExpectNothingLeft();
}
