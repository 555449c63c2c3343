// MessageBoxA: an SDL message box with the buttons of the MB_ type.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/kernel/code_page_1252.h"
#include "platform/kernel/kernel_api.h"
#include "platform/window/sdl_video.h"
#include "platform/window/window_api.h"
#include "platform/window/window_registry.h"
#include "platform/window/window_seams.h"

namespace {

// The id is what MessageBoxA returns when this button is pressed.
struct Button {
    int id;
    const char* label;
};

// Buttons left to right; Return presses the first, Escape `escapeId` (0: Escape
// does nothing, since the box has no way to cancel).
struct BoxKind {
    UINT type;
    // Only the first count entries of buttons are used; the rest stay zero.
    int count;
    Button buttons[3];
    int escapeId;
};

// There is one entry per button type under MB_TYPEMASK. Any type value not listed makes
// MessageBoxA fail.
constexpr BoxKind kBoxKinds[] = {
    {MB_OK, 1, {{IDOK, "OK"}}, IDOK},
    {MB_OKCANCEL, 2, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, IDCANCEL},
    {MB_ABORTRETRYIGNORE, 3, {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}, 0},
    {MB_YESNOCANCEL, 3, {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, IDCANCEL},
    {MB_YESNO, 2, {{IDYES, "Yes"}, {IDNO, "No"}}, 0},
    {MB_RETRYCANCEL, 2, {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}, IDCANCEL},
};

// The icon and flag bits are masked off, so MB_YESNO | MB_ICONQUESTION finds the MB_YESNO entry.
const BoxKind* KindOf(UINT type) {
    for (const BoxKind& kind : kBoxKinds)
        if (kind.type == (type & MB_TYPEMASK)) return &kind;
    return nullptr;
}

// Only error and warning get their own SDL icons. Question, information and no icon all show the
// information icon.
Uint32 IconFlag(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
        default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// A person at a terminal (and a test reading the output) sees what was asked.
void EchoToStandardError(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

int ShowSdlBox(HWND owner, const BoxKind& kind, UINT type, const std::string& caption, const std::string& text) {
    // With the headless video driver, nothing is shown and 0 is returned, as for a failure.
    if (window_layer::IsHeadlessDriver()) return 0;
    SDL_MessageBoxButtonData buttons[3];
    for (int i = 0; i < kind.count; ++i) {
        Uint32 flags = 0;
        // Return always presses the first button, for example OK or Yes.
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (kind.buttons[i].id == kind.escapeId) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[i] = SDL_MessageBoxButtonData{flags, kind.buttons[i].id, kind.buttons[i].label};
    }
    window_layer::WindowRecord ownerRecord;
    SDL_MessageBoxData data = {};
    data.flags = IconFlag(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // A box is parented to its owner only when the owner is a registered window. An unknown handle
    // gives an unowned box rather than an error.
    data.window = owner && window_layer::LookUpWindow(owner, &ownerRecord) ? ownerRecord.sdlWindow : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = kind.count;
    data.buttons = buttons;
    for (;;) {
        int pressed = -1;
        // If SDL cannot show the box, the call returns 0. Closing the box without a button leaves
        // pressed at -1.
        if (SDL_ShowMessageBox(&data, &pressed) != 0) return 0;
        if (pressed >= 0) return pressed;
        // Closed without a button: that is Escape's answer, and a box without one stays up.
        if (kind.escapeId) return kind.escapeId;
    }
}

}  // namespace

// The message is echoed and recorded before the type is checked, so even an invalid type is
// logged. The recorded text keeps the caller's Windows-1252 bytes, while SDL and standard error
// get UTF-8. A null caption becomes "Error".
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string utf8Caption = platform_text::Cp1252ToUtf8(caption ? caption : "Error");
    const std::string utf8Text = platform_text::Cp1252ToUtf8(text ? text : "");
    EchoToStandardError(utf8Caption, utf8Text);
    window_layer::RecordMessageBox({owner, caption ? caption : "Error", text ? text : "", type});

    const BoxKind* kind = KindOf(type);
    if (!kind) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int answer = 0;
    // When a scripted answer is available, it is returned without showing a box.
    if (window_layer::TakeScriptedAnswer(&answer)) return answer;
    return ShowSdlBox(owner, *kind, type, utf8Caption, utf8Text);
}
