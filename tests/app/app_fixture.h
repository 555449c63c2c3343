// A recording application on the framework, over the headless window layer
// and the software device.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/d3d_base_app.h"
#include "app/window_proc.h"
#include "platform/d3d8/device_testing.h"
#include "platform/window/window_present.h"
#include "platform/window/window_testing.h"

class RecordingApp : public CD3DBaseApp {
public:
    RecordingApp() {
        name = "Prueba";
        width = 640;
        height = 480;
    }
    void Update() override {
        ++updates;
        if (failUpdate) throw D3DException("<RecordingApp::Update>\nfallo");
    }
    void Render() override { ++renders; }
    void InitScene() override {
        if (failInitScene) throw D3DException("<RecordingApp::InitScene>\nfallo");
    }
    // What was still there when the scene was released.
    void ReleaseScene() override {
        ++sceneReleases;
        windowAtRelease = window;
        windowAliveAtRelease = IsWindow(window) != FALSE;
        deviceAtRelease = device != nullptr;
        d3dAtRelease = d3d != nullptr;
    }

    bool failUpdate = false;
    bool failInitScene = false;
    int updates = 0;
    int renders = 0;
    int sceneReleases = 0;
    HWND windowAtRelease = nullptr;
    bool windowAliveAtRelease = false;
    bool deviceAtRelease = false;
    bool d3dAtRelease = false;
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        d3dtest::ResetAll();
        wintest::ResetWindowTesting();
        liveBefore_ = d3dtest::LiveObjects();
    }
    void TearDown() override {
        // A failed DestroyWindow leaves the window behind on purpose; clean it up here.
        if (app.windowAtRelease && IsWindow(app.windowAtRelease)) DestroyWindow(app.windowAtRelease);
        UnregisterClassA(kWindowClassName, Instance());
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        d3dtest::ResetAll();
        wintest::ResetWindowTesting();
    }
    static HINSTANCE Instance() {
        static int anchor;
        return reinterpret_cast<HINSTANCE>(&anchor);
    }
    // Every object of the device layer made since SetUp is gone again.
    void ExpectNothingLeft() const { EXPECT_EQ(liveBefore_, d3dtest::LiveObjects()); }
    static std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const wintest::ShownMessageBox& box : wintest::MessageBoxesShown()) texts.push_back(box.text);
        return texts;
    }

    RecordingApp app;

private:
    long liveBefore_ = 0;
};
