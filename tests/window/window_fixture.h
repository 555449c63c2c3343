// A registered class and a recording window procedure for window-layer tests.
#pragma once

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "platform/windows.h"
#include "platform/window/window_present.h"
#include "platform/window/window_testing.h"

// One record per call to RecordingProc. windowAliveDuringCall captures IsWindow at the moment of
// the call, so tests can show WM_DESTROY arrives before the handle dies.
struct SeenMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool windowAliveDuringCall;
};

class WindowTest : public ::testing::Test {
public:
    // A function-local static, so the static window procedure can reach it without a fixture
    // instance. SetUp clears it for each test.
    static std::vector<SeenMessage>& Seen() {
        static std::vector<SeenMessage> seen;
        return seen;
    }
    static LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        Seen().push_back({window, message, wParam, lParam, IsWindow(window) != FALSE});
        // WM_CLOSE goes to DefWindowProcA, which destroys the window. Every other message returns
        // message + 1000, so a test can tell that dispatch reached this procedure.
        return message == WM_CLOSE ? DefWindowProcA(window, message, wParam, lParam) : LRESULT(message + 1000);
    }

protected:
    static constexpr const char* kClassName = "Clase de Prueba";

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        wintest::ResetWindowTesting();
        Seen().clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = Instance();
        windowClass.lpszClassName = kClassName;
        // ASSERT stops the test if the class could not be registered, so Create never runs against
        // a missing class.
        ASSERT_NE(0, RegisterClassA(&windowClass));
    }
    void TearDown() override {
        // Surviving windows are destroyed and the queue drained before unregistering, because
        // unregistering fails while any window of the class exists.
        for (HWND window : created_)
            if (IsWindow(window)) DestroyWindow(window);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        EXPECT_TRUE(UnregisterClassA(kClassName, Instance()));
        wintest::ResetWindowTesting();
    }
    static HINSTANCE Instance() {
        // The address of a static int serves as a unique, non-null instance handle that stays the
        // same across calls.
        static int anchor;
        return reinterpret_cast<HINSTANCE>(&anchor);
    }
    HWND Create(DWORD style = WS_OVERLAPPEDWINDOW, int width = 640, int height = 480) {
        HWND window = CreateWindowExA(0, kClassName, "Ventana", style, 0, 0, width, height, nullptr, nullptr,
                                      Instance(), nullptr);
        // Only windows that were created are kept for TearDown to destroy.
        if (window) created_.push_back(window);
        return window;
    }
    static std::vector<MSG> TakeAll() {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) taken.push_back(msg);
        return taken;
    }

private:
    std::vector<HWND> created_;
};
