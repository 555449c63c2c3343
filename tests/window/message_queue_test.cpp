/*
 * Tests the per-thread message queue built over SDL events. Posted messages are read in order with
 * PeekMessageA, optionally filtered by range or left in place. WM_QUIT is delivered after
 * everything posted, and each thread sees only its own queue. SDL key, mouse and window events
 * pushed for a window's SDL id come out as WM_KEYDOWN, WM_LBUTTONDOWN, WM_CLOSE and
 * WM_ACTIVATEAPP. The WindowTest fixture supplies the recording procedure and TakeAll, which
 * drains the queue.
 */
#include <thread>

#include <SDL.h>

#include "tests/window/window_fixture.h"

TEST_F(WindowTest, PeekNeverBlocksAndHonoursRemoveAndRange) {
    MSG msg;
    // An empty queue returns false at once rather than waiting, and does so before any window
    // exists.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    HWND window = Create();
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);

    // The range filter finds the later button message without removing it. The unfiltered remove
    // that follows still gets the key first, so the queue order is intact.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_EQ(WM_LBUTTONDOWN, msg.message);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_KEYDOWN, msg.message);
    EXPECT_EQ(VK_ESCAPE, msg.wParam);
    EXPECT_EQ(window, msg.hwnd);
    // Dispatch returns the procedure's result, which RecordingProc sets to message + 1000.
    EXPECT_EQ(WM_KEYDOWN + 1000, DispatchMessageA(&msg));
    ASSERT_EQ(1u, Seen().size());
    EXPECT_EQ(WM_KEYDOWN, Seen()[0].message);
    EXPECT_EQ(1u, TakeAll().size());
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndOnlyOnce) {
    HWND window = Create();
    // The quit is posted first but delivered after the key. Once taken it does not come back, so
    // TakeAll ends after two messages.
    PostQuitMessage(3);
    PostMessageA(window, WM_KEYDOWN, VK_F1, 0);
    const std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(2u, taken.size());
    EXPECT_EQ(WM_KEYDOWN, taken[0].message);
    EXPECT_EQ(WM_QUIT, taken[1].message);
    EXPECT_EQ(3u, taken[1].wParam);
}

TEST_F(WindowTest, QueuesArePerThread) {
    // A null window posts to the calling thread's own queue.
    PostMessageA(nullptr, WM_NULL, 7, 0);
    bool otherThreadSawIt = true;
    // The other thread's peek finds nothing, and its own post stays in its queue, so the main
    // thread takes only value 7.
    std::thread([&] {
        MSG msg;
        otherThreadSawIt = PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
        PostMessageA(nullptr, WM_NULL, 8, 0);  // stays on the other thread
    }).join();
    EXPECT_FALSE(otherThreadSawIt);
    const std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(1u, taken.size());
    EXPECT_EQ(7u, taken[0].wParam);
}

namespace {

// Pushes an SDL key-down for the given SDL window id. The queue layer turns it into a message when
// the queue is next peeked.
void PushKey(uint32_t sdlWindow, SDL_Keycode key) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.windowID = sdlWindow;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void PushWindowEvent(uint32_t sdlWindow, Uint8 kind) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = sdlWindow;
    event.window.event = kind;
    SDL_PushEvent(&event);
}

}  // namespace

TEST_F(WindowTest, KeysBecomeVirtualKeyCodes) {
    HWND window = Create();
    // The SDL id of the window's SDL window; pushed events are addressed to it.
    const uint32_t id = wintest::SdlWindowId(window);
    ASSERT_NE(0u, id);
    // Drains whatever was queued before, so only the pushed keys are counted.
    TakeAll();
    const struct {
        SDL_Keycode key;
        WPARAM virtualKey;
    } keys[] = {
        {SDLK_ESCAPE, 0x1B},     {SDLK_F1, 0x70},   {SDLK_F6, 0x75},  {SDLK_F12, 0x7B},  {SDLK_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, 0x6D},   {SDLK_PAGEUP, 0x21}, {SDLK_PAGEDOWN, 0x22}, {SDLK_a, 'A'}, {SDLK_z, 'Z'},
        {SDLK_5, '5'},           {SDLK_LEFT, 0x25}, {SDLK_DOWN, 0x28}, {SDLK_EQUALS, 0xBB}, {SDLK_MINUS, 0xBD},
    };
    // Messages come out in push order. Letter and digit keys map to their uppercase ASCII codes.
    for (const auto& key : keys) PushKey(id, key.key);
    PushKey(id, SDLK_APPLICATION);  // no virtual-key code: no message
    const std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(std::size(keys), taken.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(WM_KEYDOWN, taken[i].message);
        EXPECT_EQ(keys[i].virtualKey, taken[i].wParam) << SDL_GetKeyName(keys[i].key);
        EXPECT_EQ(window, taken[i].hwnd);
    }
}

TEST_F(WindowTest, MouseCloseBoxAndFocusBecomeMessages) {
    HWND window = Create();
    const uint32_t id = wintest::SdlWindowId(window);
    TakeAll();

    SDL_Event click = {};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = id;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 12;
    click.button.y = 34;
    SDL_PushEvent(&click);
    PushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);

    const std::vector<MSG> taken = TakeAll();
    ASSERT_EQ(4u, taken.size());
    EXPECT_EQ(WM_LBUTTONDOWN, taken[0].message);
    // lParam packs y in the high 16 bits and x in the low: (34 << 16) | 12 = 2228236.
    EXPECT_EQ(LPARAM((34 << 16) | 12), taken[0].lParam);
    EXPECT_EQ(WM_CLOSE, taken[1].message);
    EXPECT_EQ(WM_ACTIVATEAPP, taken[2].message);
    // Focus gained gives wParam 1, and focus lost gives wParam 0.
    EXPECT_EQ(1u, taken[2].wParam);
    EXPECT_EQ(WM_ACTIVATEAPP, taken[3].message);
    EXPECT_EQ(0u, taken[3].wParam);
    EXPECT_TRUE(IsWindow(window));  // WM_CLOSE is only a message until dispatched
}
