/*
 * Checks the app's main loop and its window procedure. Each loop case creates a fresh
 * RecordingApp, drains the messages left from creation, posts a scripted sequence and runs until
 * the last message ends the run, then counts frames through updates and renders. The procedure
 * test calls WindowProc directly, reads the app's quit flag, and then checks the quit message that
 * WM_DESTROY posts.
 */
#include "tests/app/app_fixture.h"

namespace {

struct Posted {
    UINT message;
    WPARAM wParam;
};

struct LoopCase {
    const char* label;
    std::vector<Posted> messages;  // the last one ends the run
    // Frames expected, checked against both updates and renders.
    int expectedFrames;
};

}  // namespace

// One message per pass; frames only while active; quit looked at before each pass.
TEST_F(AppTest, MainLoopTakesOneMessagePerPass) {
    // For example, "reactivated" gets 2: the deactivating pass draws nothing, then the activating
    // pass and the closing pass each draw one frame. "only wParam 1 activates" stays at 0, because
    // wParam 2 does not reactivate.
    const LoopCase cases[] = {
        {"active", {{WM_KEYDOWN, VK_F7}, {WM_KEYDOWN, VK_F8}, {WM_CLOSE, 0}}, 3},
        {"click ends it", {{WM_LBUTTONDOWN, MK_LBUTTON}}, 1},
        {"inactive", {{WM_ACTIVATEAPP, 0}, {WM_KEYDOWN, VK_F7}, {WM_CLOSE, 0}}, 0},
        {"only wParam 1 activates", {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATEAPP, 2}, {WM_CLOSE, 0}}, 0},
        {"reactivated", {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATEAPP, 1}, {WM_CLOSE, 0}}, 2},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingApp loopApp;
        loopApp.Create(Instance());
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        // Every message is queued before Run, after the drain, so each pass takes exactly one
        // scripted message.
        for (const Posted& posted : c.messages) PostMessageA(loopApp.window, posted.message, posted.wParam, 0);
        loopApp.Run();
        EXPECT_EQ(c.expectedFrames, loopApp.updates);
        EXPECT_EQ(c.expectedFrames, loopApp.renders);
        // Run ends in shutdown, which clears the window.
        EXPECT_EQ(nullptr, loopApp.window);
    }
    ExpectNothingLeft();
}

TEST_F(AppTest, WindowProcedureAnswers) {
    app.Create(Instance());
    const HWND window = app.window;
    MSG msg;
    // Creation's messages are removed without being dispatched, so they cannot set quit before the
    // direct calls below.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }

    EXPECT_EQ(0, WindowProc(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(1, app.quit);
    EXPECT_TRUE(IsWindow(window));  // the close box only asks; Shutdown destroys
    app.quit = 0;
    EXPECT_EQ(0, WindowProc(window, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(1, app.quit);
    app.quit = 0;
    // Q is not a quit key; of the keys tried, only Escape sets quit.
    EXPECT_EQ(0, WindowProc(window, WM_KEYDOWN, 'Q', 0));
    EXPECT_EQ(0, app.quit);
    EXPECT_EQ(0, WindowProc(window, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_EQ(1, app.quit);

    // WM_DESTROY posts WM_QUIT with exit code 0, which the next peek finds.
    WindowProc(window, WM_DESTROY, 0, 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_QUIT, msg.message);
    EXPECT_EQ(0u, msg.wParam);
    // The window still exists after the direct calls, so Shutdown is what destroys it.
    app.Shutdown();
}
