// Showing the device's frames in a window's client area.
#include <SDL.h>

#include "platform/window/window_present.h"
#include "platform/window/window_registry.h"
#include "platform/window/window_testing.h"

using namespace window_layer;

// The pixels are 32-bit XRGB with red in bits 16 to 23, and the top byte is ignored. The pitch is
// in bytes and must cover a full row; 640 pixels need at least 2560.
bool PresentWindowPixels(HWND window, const uint32_t* pixels, int width, int height, int pitch) {
    WindowRecord record;
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4 || !LookUpWindow(window, &record)) return false;
    SDL_Surface* target = SDL_GetWindowSurface(record.sdlWindow);
    if (!target) return false;
    // The surface wraps the caller's pixels without copying them and is freed before returning.
    // The buffer therefore only has to outlive this call.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32, pitch,
                                                           SDL_PIXELFORMAT_RGB888);
    if (!frame) return false;
    // With blending off, the unused top byte cannot act as alpha, and the frame overwrites the
    // target.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    // Stretched over the whole client area, as Present does with a back buffer of another size.
    const bool copied = (frame->w == target->w && frame->h == target->h)
                            ? SDL_BlitSurface(frame, nullptr, target, nullptr) == 0
                            : SDL_BlitScaled(frame, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(frame);
    // The result is true only if the copy succeeded and the window surface was updated on screen.
    return copied && SDL_UpdateWindowSurface(record.sdlWindow) == 0;
}

// An unknown handle counts as not full-screen.
bool IsFullScreenWindow(HWND window) {
    WindowRecord record;
    return LookUpWindow(window, &record) && record.fullScreen;
}

bool wintest::ReadWindowPixels(HWND window, std::vector<uint32_t>* pixels, int* width, int* height) {
    WindowRecord record;
    if (!pixels || !width || !height || !LookUpWindow(window, &record)) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(record.sdlWindow);
    if (!surface) return false;
    // Converting to RGB888 gives one fixed pixel layout, whatever format the window surface uses.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!copy) return false;
    *width = copy->w;
    *height = copy->h;
    pixels->resize(size_t(copy->w) * size_t(copy->h));
    for (int row = 0; row < copy->h; ++row) {
        const uint32_t* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) +
                                                                   size_t(row) * size_t(copy->pitch));
        // Rows are read at the surface pitch but stored packed at width entries per row. The top
        // byte is cleared, so comparisons see only red, green and blue.
        for (int column = 0; column < copy->w; ++column) (*pixels)[size_t(row) * copy->w + column] = source[column] & 0xFFFFFFu;
    }
    SDL_FreeSurface(copy);
    return true;
}
