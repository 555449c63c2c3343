// A windowed Example created headless, with its scene, and a check that it
// leaves no device objects behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "demo/example.h"
#include "platform/d3d8/device_testing.h"
#include "platform/window/window_testing.h"

// Each test gets a windowed Example. TearDown shuts it down unless the test already did so through
// Shutdown(). It then expects the three scene pointers cleared and as many live device objects as
// before construction.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Working from the source directory lets the scene find its files by relative path; a test
        // that moves elsewhere is brought back in TearDown.
        ASSERT_EQ(chdir(VELMORA_SOURCE_DIR), 0);
        d3dtest::ResetAll();
        wintest::ResetWindowTesting();
        // Update writes the global particleVertices, so they are saved here and restored in
        // TearDown.
        std::copy(particleVertices, particleVertices + kPointCount, savedVertices_);
        liveBefore_ = d3dtest::LiveObjects();
        wintest::ScriptMessageBoxAnswers({IDNO});  // windowed
        app = std::make_unique<Example>();
    }

    void TearDown() override {
        if (!shutDown_) app->Shutdown();
        EXPECT_EQ(app->textPrinter, nullptr);
        EXPECT_EQ(app->texture, nullptr);
        EXPECT_EQ(app->vertexBuffer, nullptr);
        EXPECT_EQ(d3dtest::LiveObjects(), liveBefore_);
        app.reset();
        std::copy(savedVertices_, savedVertices_ + kPointCount, particleVertices);
        selectedPoint = 0;
        showHelp = 0;
        d3dtest::ResetAll();
        wintest::ResetWindowTesting();
        EXPECT_EQ(chdir(VELMORA_SOURCE_DIR), 0);
    }

    // Create, expecting the given exception message ("" for none).
    void CreateExpecting(const std::string& message) {
        std::string thrown;
        try {
            // Only D3DException is caught; any other exception fails the test.
            app->Create(nullptr);
        } catch (const D3DException& exception) {
            thrown = exception.message;
        }
        EXPECT_EQ(thrown, message);
    }

    void Shutdown() {
        app->Shutdown();
        shutDown_ = true;
    }

    std::unique_ptr<Example> app;

private:
    ParticleVertex savedVertices_[kPointCount];
    long liveBefore_ = 0;
    bool shutDown_ = false;
};
