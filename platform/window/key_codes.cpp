// SDL key codes -> Windows virtual-key codes.
#include <SDL.h>

#include "platform/window/sdl_events.h"

namespace window_layer {
namespace {

// Each entry maps one SDL keycode to one virtual-key code.
struct KeyMapping {
    SDL_Keycode key;
    WPARAM virtualKey;
};

// Several SDL keys share a virtual key: both Shifts, both Ctrls, both Alts, Return and keypad
// Enter, and = and +. The mapping therefore cannot be reversed, and left and right keys cannot be
// told apart.
constexpr KeyMapping kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},     {SDLK_TAB, VK_TAB},          {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},    {SDLK_ESCAPE, VK_ESCAPE},    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAUSE, VK_PAUSE},        {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_LSHIFT, VK_SHIFT},       {SDLK_RSHIFT, VK_SHIFT},     {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},      {SDLK_LALT, VK_MENU},        {SDLK_RALT, VK_MENU},
    {SDLK_PAGEUP, VK_PRIOR},       {SDLK_PAGEDOWN, VK_NEXT},    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},          {SDLK_LEFT, VK_LEFT},        {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},        {SDLK_DOWN, VK_DOWN},        {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},      {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},  {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_KP_0, VK_NUMPAD0},       {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},   {SDLK_KP_4, VK_NUMPAD0 + 4}, {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},   {SDLK_KP_7, VK_NUMPAD0 + 7}, {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},   {SDLK_F1, VK_F1},            {SDLK_F2, VK_F2},
    {SDLK_F3, VK_F3},              {SDLK_F4, VK_F4},            {SDLK_F5, VK_F5},
    {SDLK_F6, VK_F6},              {SDLK_F7, VK_F7},            {SDLK_F8, VK_F8},
    {SDLK_F9, VK_F9},              {SDLK_F10, VK_F10},          {SDLK_F11, VK_F11},
    {SDLK_F12, VK_F12},            {SDLK_EQUALS, VK_OEM_PLUS},  {SDLK_PLUS, VK_OEM_PLUS},
    {SDLK_MINUS, VK_OEM_MINUS},    {SDLK_COMMA, VK_OEM_COMMA},  {SDLK_PERIOD, VK_OEM_PERIOD},
};

}  // namespace

// Letters and digits are found by arithmetic. Every other key is a linear search of the table,
// where the first matching entry wins. For example, SDLK_q is 'q', giving 'A' + 16 = 'Q'.
WPARAM VirtualKeyOf(int32_t sdlKey) {
    // Letters and digits are their upper-case ASCII codes.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return WPARAM('A' + (sdlKey - SDLK_a));
    // SDL's digit keycodes equal ASCII '0' to '9', which are also the virtual-key codes, so they
    // pass through unchanged.
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9) return WPARAM(sdlKey);
    for (const KeyMapping& mapping : kKeys)
        if (mapping.key == sdlKey) return mapping.virtualKey;
    // Any key not listed yields 0, which is not a virtual-key code.
    return 0;
}

}  // namespace window_layer
