// What a window shows, read back for tests.
#include <SDL.h>

#include "platform/window/window_registry.h"
#include "platform/window/window_testing.h"

using namespace window_layer;

bool wintest::ReadWindowPixels(HWND window, std::vector<uint32_t>* pixels, int* width, int* height) {
    WindowRecord record;
    // Returning false leaves the outputs untouched, as do the two SDL failures below.
    if (!pixels || !width || !height || !LookUpWindow(window, &record)) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(record.sdlWindow);
    if (!surface) return false;
    // Converted to RGB888 so each pixel is one 32-bit word, whatever format the window surface
    // uses; only the copy is freed.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!copy) return false;
    *width = copy->w;
    *height = copy->h;
    pixels->resize(size_t(copy->w) * size_t(copy->h));
    for (int row = 0; row < copy->h; ++row) {
        // Rows start pitch bytes apart, since pitch may be wider than w * 4.
        const uint32_t* source = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(copy->pixels) +
                                                                   size_t(row) * size_t(copy->pitch));
        // The unused top byte is masked off so every value reads as 0x00RRGGBB.
        for (int column = 0; column < copy->w; ++column) (*pixels)[size_t(row) * copy->w + column] = source[column] & 0xFFFFFFu;
    }
    SDL_FreeSurface(copy);
    return true;
}
