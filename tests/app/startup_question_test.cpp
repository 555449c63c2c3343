/*
 * Tests the static start-up question that asks whether to run full screen, answering it with
 * scripted message-box results. Yes gives 1 and No gives 0. Cancel, and a box that cannot be
 * shown, end the process with codes 5 and 10, so those cases run as death tests.
 */
#include <gtest/gtest.h>

#include "app/d3d_base_app.h"
#include "platform/window/window_testing.h"

class StartupQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        // The overwrite argument 0 keeps any SDL_VIDEODRIVER already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // The threadsafe style re-executes the test binary for each EXPECT_EXIT rather than
        // forking the running process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        wintest::ResetWindowTesting();
    }
    void TearDown() override { wintest::ResetWindowTesting(); }
};

TEST_F(StartupQuestion, YesIsFullScreenAndNoIsWindowed) {
    // The scripted answers are used in order, one per box shown.
    wintest::ScriptMessageBoxAnswers({IDYES, IDNO});
    EXPECT_EQ(1, CD3DBaseApp::AskFullScreen());
    EXPECT_EQ(0, CD3DBaseApp::AskFullScreen());
    const std::vector<wintest::ShownMessageBox> shown = wintest::MessageBoxesShown();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(nullptr, shown[0].owner);
    EXPECT_EQ("Desea ejecutar en Pantalla Completa?", shown[0].text);
    EXPECT_EQ("Modo de Ejecuci\xF3n", shown[0].caption);
    EXPECT_EQ(MB_YESNOCANCEL | MB_ICONQUESTION, shown[0].type);
}

TEST_F(StartupQuestion, CancelEndsWithFive) {
    wintest::ScriptMessageBoxAnswers({IDCANCEL, IDOK});
    EXPECT_EXIT(CD3DBaseApp::AskFullScreen(), ::testing::ExitedWithCode(5),
                "\\[Abortar\\] Ejecuci\xC3\xB3n Abortada");
}

TEST_F(StartupQuestion, NoBoxEndsWithTen) {
    // The dummy video driver shows no boxes.
    EXPECT_EXIT(CD3DBaseApp::AskFullScreen(), ::testing::ExitedWithCode(10), "No se pudo crear cuadro de dialogo");
}
