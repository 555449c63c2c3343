/*
 * Tests the message-box layer run without a screen. Answers queued with ScriptMessageBoxAnswers
 * are returned in order, and every box is recorded with its owner, caption, text and type. Once
 * the script is used up, a box returns 0 under the dummy SDL driver. Each box is also echoed to
 * stderr as UTF-8, and a type the layer does not accept is refused with a last-error code.
 */
#include <gtest/gtest.h>

#include "platform/windows.h"
#include "platform/window/window_testing.h"

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Overwrite flag 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        wintest::ResetWindowTesting();
    }
    void TearDown() override { wintest::ResetWindowTesting(); }
};

TEST_F(MessageBoxTest, ScriptedAnswersAreRecordedThenHeadlessBoxesGiveZero) {
    wintest::ScriptMessageBoxAnswers({IDNO, IDCANCEL});
    const UINT question = MB_YESNOCANCEL | MB_ICONQUESTION;
    EXPECT_EQ(IDNO, MessageBoxA(nullptr, "Desea ejecutar en Pantalla Completa?", "Modo de Ejecuci\xF3n", question));
    EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "Ejecuci\xF3n Abortada", "Abortar", MB_OK));
    EXPECT_EQ(0, MessageBoxA(nullptr, "sin pantalla", "dummy", MB_OK));  // script used up, nothing to show on

    const std::vector<wintest::ShownMessageBox> shown = wintest::MessageBoxesShown();
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ("Modo de Ejecuci\xF3n", shown[0].caption);
    EXPECT_EQ(question, shown[0].type);
    EXPECT_EQ("Ejecuci\xF3n Abortada", shown[1].text);
    EXPECT_EQ(nullptr, shown[1].owner);
}

TEST_F(MessageBoxTest, EchoesCaptionAndTextAsUtf8) {
    wintest::ScriptMessageBoxAnswers({IDOK});
    ::testing::internal::CaptureStderr();
    MessageBoxA(nullptr, "Ejecuci\xF3n Abortada", "Abortar", MB_OK);
    // The single byte \xF3 in the caption and text comes out as the two bytes \xC3\xB3, so the
    // text is converted to UTF-8 before it is echoed.
    EXPECT_EQ("[Abortar] Ejecuci\xC3\xB3n Abortada\n", ::testing::internal::GetCapturedStderr());
}

TEST_F(MessageBoxTest, UnknownTypeIsRefused) {
    wintest::ScriptMessageBoxAnswers({IDOK});
    EXPECT_EQ(0, MessageBoxA(nullptr, "x", "y", 0x0000000E));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}
