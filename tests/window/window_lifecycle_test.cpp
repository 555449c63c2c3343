/*
 * Tests window classes and window lifetimes. Registration ignores case in class names.
 * Unregistering fails for an unknown class or one that still has windows, and creation fails for
 * an unknown class, each setting its own last-error code. A windowed style loses frame and caption
 * from its outer size, while a popup at screen size counts as full screen. DestroyWindow sends
 * WM_DESTROY while the handle is still valid and drops only that window's queued messages. Each
 * injected fault fails exactly one chosen call. PresentWindowPixels stretches a frame over the
 * client area.
 */
#include "tests/window/window_fixture.h"

TEST_F(WindowTest, ClassRegistrationRules) {
    WNDCLASSA again = {};
    again.lpfnWndProc = RecordingProc;
    again.hInstance = Instance();
    again.lpszClassName = "CLASE DE PRUEBA";  // names compare without regard to case
    // The same name in other case already exists, so a second registration is refused.
    EXPECT_EQ(0, RegisterClassA(&again));
    EXPECT_EQ(ERROR_CLASS_ALREADY_EXISTS, GetLastError());

    EXPECT_FALSE(UnregisterClassA("Nunca Registrada", Instance()));
    EXPECT_EQ(ERROR_CLASS_DOES_NOT_EXIST, GetLastError());

    HWND window = Create();
    ASSERT_NE(nullptr, window);
    // Refused while the window exists. The window is then destroyed so TearDown's own unregister
    // succeeds.
    EXPECT_FALSE(UnregisterClassA(kClassName, Instance()));
    EXPECT_EQ(ERROR_CLASS_HAS_WINDOWS, GetLastError());
    EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(WindowTest, UnknownClassGivesNoWindow) {
    EXPECT_EQ(nullptr, CreateWindowExA(0, "Otra", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                       Instance(), nullptr));
    EXPECT_EQ(ERROR_CANNOT_FIND_WND_CLASS, GetLastError());
}

TEST_F(WindowTest, WindowedSizeIsTheOuterSize) {
    HWND window = Create(WS_OVERLAPPEDWINDOW, 640, 480);
    ASSERT_NE(nullptr, window);
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(0, client.left);
    EXPECT_EQ(0, client.top);
    // The client area is the outer size less the frame on both sides, and for height also less the
    // caption.
    EXPECT_EQ(640 - 2 * GetSystemMetrics(SM_CXFRAME), client.right);
    EXPECT_EQ(480 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION), client.bottom);
    EXPECT_LT(client.right, 640);
    EXPECT_FALSE(IsFullScreenWindow(window));
}

TEST_F(WindowTest, PopupAtScreenSizeIsFullScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(width, 0);
    HWND window = Create(WS_POPUP, width, height);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(IsFullScreenWindow(window));
    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);

    HWND smallPopup = Create(WS_POPUP, 100, 50);
    ASSERT_NE(nullptr, smallPopup);
    EXPECT_FALSE(IsFullScreenWindow(smallPopup));
}

TEST_F(WindowTest, DestroyWindowSendsDestroyFirstAndDropsQueuedMessages) {
    HWND window = Create();
    HWND other = Create();
    ASSERT_TRUE(PostMessageA(window, WM_KEYDOWN, VK_F1, 0));
    ASSERT_TRUE(PostMessageA(other, WM_KEYDOWN, VK_F2, 0));
    // WM_DESTROY is sent during this call, not posted. The window's queued key is dropped while
    // the other window's key stays.
    ASSERT_TRUE(DestroyWindow(window));

    ASSERT_EQ(1u, Seen().size());
    EXPECT_EQ(WM_DESTROY, Seen()[0].message);
    EXPECT_TRUE(Seen()[0].windowAliveDuringCall);
    EXPECT_FALSE(IsWindow(window));
    const std::vector<MSG> left = TakeAll();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(other, left[0].hwnd);

    // A handle already destroyed is refused with its own last-error code.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

TEST_F(WindowTest, FailureSeamsFailOneCallEach) {
    // Only the next create fails; the one after it succeeds.
    wintest::FailWindowCall(wintest::WindowFault::CreateWindow);
    EXPECT_EQ(nullptr, Create());
    HWND window = Create();
    ASSERT_NE(nullptr, window);

    wintest::FailWindowCall(wintest::WindowFault::DestroyWindow);
    EXPECT_FALSE(DestroyWindow(window));
    // The failed destroy sent no WM_DESTROY and left the window alive.
    EXPECT_TRUE(Seen().empty());
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(DestroyWindow(window));

    wintest::FailWindowCall(wintest::WindowFault::RegisterClass);
    WNDCLASSA second = {};
    second.lpfnWndProc = RecordingProc;
    second.lpszClassName = "Segunda";
    // This class has a null instance and is registered on the retry. The null-instance unregister
    // below then finds it.
    EXPECT_EQ(0, RegisterClassA(&second));
    ASSERT_NE(0, RegisterClassA(&second));

    // Skip 1 lets the first unregister through and fails the second. That leaves kClassName
    // registered for TearDown, whose own unregister then succeeds.
    wintest::FailWindowCall(wintest::WindowFault::UnregisterClass, 1);  // the second call fails
    EXPECT_TRUE(UnregisterClassA("Segunda", nullptr));
    EXPECT_FALSE(UnregisterClassA(kClassName, Instance()));
}

TEST_F(WindowTest, CloseThroughDefWindowProcDestroysTheWindow) {
    HWND window = Create();
    ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // DefWindowProcA returns 0 for WM_CLOSE and destroys the window, so WM_DESTROY follows in the
    // record.
    EXPECT_EQ(0, DispatchMessageA(&msg));
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(2u, Seen().size());
    EXPECT_EQ(WM_CLOSE, Seen()[0].message);
    EXPECT_EQ(WM_DESTROY, Seen()[1].message);
}

TEST_F(WindowTest, PresentStretchesFrameOverClientArea) {
    HWND window = Create(WS_POPUP, 4, 2);
    ASSERT_NE(nullptr, window);
    const uint32_t frame[2] = {0x00FF0000u, 0x000000FFu};  // 2x1: red, blue
    // Pitch 8 is two texels of 4 bytes. The 2x1 frame is stretched over the 4x2 client area, so
    // each source texel covers a 2x2 block.
    ASSERT_TRUE(PresentWindowPixels(window, frame, 2, 1, 8));
    std::vector<uint32_t> shown;
    int width = 0, height = 0;
    ASSERT_TRUE(wintest::ReadWindowPixels(window, &shown, &width, &height));
    ASSERT_EQ(4, width);
    ASSERT_EQ(2, height);
    EXPECT_EQ((std::vector<uint32_t>{0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF}),
              shown);

    // A pitch of 4 is shorter than the 8-byte row and is refused.
    EXPECT_FALSE(PresentWindowPixels(window, frame, 2, 1, 4));  // pitch shorter than a row
    EXPECT_FALSE(PresentWindowPixels(nullptr, frame, 2, 1, 8));
}
