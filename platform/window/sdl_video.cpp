// Lazy start of SDL video.
#include "platform/window/sdl_video.h"

#include <SDL.h>

#include <cstring>
#include <thread>

namespace window_layer {
namespace {

std::thread::id& SdlThread() {
    static std::thread::id id;
    return id;
}

bool StartVideo() {
    // Windows semantics: closing the last window quits nothing by itself, the
    // click that activates a window is delivered, and a full-screen window
    // stays put when it loses focus. Frames go straight to the window's own
    // surface: a texture-backed surface would recreate the native window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SdlThread() = std::this_thread::get_id();
    return true;
}

}  // namespace

bool SdlVideoReady() {
    static const bool ready = StartVideo();
    return ready;
}

bool IsSdlThread() {
    return SdlVideoReady() && SdlThread() == std::this_thread::get_id();
}

bool IsHeadlessDriver() {
    if (!SdlVideoReady()) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

}  // namespace window_layer
