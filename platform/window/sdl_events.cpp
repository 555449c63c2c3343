// Translation of SDL events into the Windows messages of their windows.
#include "platform/window/sdl_events.h"

#include <SDL.h>

#include "platform/window/message_queue.h"
#include "platform/window/sdl_video.h"
#include "platform/window/window_registry.h"

namespace window_layer {
namespace {

// Whether one of our windows has the input focus, for WM_ACTIVATEAPP.
bool& ApplicationActive() {
    // Only PumpSdlEvents reaches this flag, and it runs only on the thread that started SDL video,
    // so the flag needs no lock.
    static bool active = false;
    return active;
}

// The message goes to the queue of the thread that created the window, not the pumping thread. A
// null handle, or one no longer registered, drops the message.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord record;
    if (window && LookUpWindow(window, &record)) PostToQueue(*record.queue, window, message, wParam, lParam);
}

// Walks a snapshot taken by AllWindows with lParam 0, so each window's own thread receives the
// message.
void PostToEveryWindow(UINT message, WPARAM wParam) {
    for (HWND window : AllWindows()) Post(window, message, wParam, 0);
}

LPARAM PointParam(int x, int y) {
    // x goes in the low word and y in the high word, each cut to 16 bits: x = -5, y = 10 gives
    // 0x000AFFFB, and the low word read as signed is -5 again.
    return LPARAM((uint32_t(uint16_t(y)) << 16) | uint16_t(x));
}

// Buttons other than left, right and middle add no flag.
WPARAM MouseKeyFlags(uint32_t buttons) {
    WPARAM flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    return flags;
}

void TranslateKey(const SDL_KeyboardEvent& key) {
    const WPARAM virtualKey = VirtualKeyOf(key.keysym.sym);
    if (!virtualKey) return;
    // lParam: repeat count 1; bit 30 the previous key state; bit 31 set on release.
    LPARAM lParam = 1;
    // A first press gives 0x00000001, an auto-repeated press 0x40000001, and a release sets both
    // high bits, giving 0xC0000001.
    if (key.type == SDL_KEYUP) lParam |= LPARAM(3u << 30);
    else if (key.repeat) lParam |= LPARAM(1u << 30);
    Post(WindowOfSdlId(key.windowID), key.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, virtualKey, lParam);
}

void TranslateButton(const SDL_MouseButtonEvent& button) {
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    UINT message;
    switch (button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: return;
    }
    // The flags come from SDL_GetMouseState, so they show the buttons as of the last pump, which
    // already includes this press or release.
    Post(WindowOfSdlId(button.windowID), message, MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)),
         PointParam(button.x, button.y));
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Post(WindowOfSdlId(event.windowID), WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Only the first focus gain by a window that has an HWND posts. Moving focus between
            // our own windows posts a 0 on the loss and then a 1 on the gain.
            if (!ApplicationActive() && WindowOfSdlId(event.windowID)) {
                ApplicationActive() = true;
                PostToEveryWindow(WM_ACTIVATEAPP, 1);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (ApplicationActive()) {
                ApplicationActive() = false;
                PostToEveryWindow(WM_ACTIVATEAPP, 0);
            }
            break;
        default:
            break;
    }
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            // Unlike button events, motion carries its own button state.
            Post(WindowOfSdlId(event.motion.windowID), WM_MOUSEMOVE, MouseKeyFlags(event.motion.state),
                 PointParam(event.motion.x, event.motion.y));
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_QUIT:  // the process is asked to end (a signal): close every window
            PostToEveryWindow(WM_CLOSE, 0);
            break;
        default:
            break;
    }
}

}  // namespace

void PumpSdlEvents() {
    // This also returns when SDL video could not start, since IsSdlThread is then false.
    if (!IsSdlThread()) return;
    // One pump per call: SDL_PollEvent would pump again for every event taken.
    SDL_PumpEvents();
    // Drains every event type, so events the switch ignores are discarded too.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(event);
}

}  // namespace window_layer
