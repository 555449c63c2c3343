// The demo's keys: quit, help, the selected point, and its size and opacity.
#include "app/window_proc.h"
#include "demo/example.h"

namespace {

// A step is one single-precision addition, tested against the limit before it
// is taken, so a value may pass its limit by less than one step.
constexpr float kScaleStep = 0.01f;
constexpr float kScaleUpperLimit = 0.2f;
constexpr float kScaleLowerLimit = 0.001f;
constexpr float kAlphaStep = 0.05f;
constexpr float kAlphaUpperLimit = 1.0f;
constexpr float kAlphaLowerLimit = 0.0f;

void Quit(CD3DBaseApp& app) { app.quit = 1; }
void ToggleHelp(CD3DBaseApp&) { showHelp = showHelp ? 0 : 1; }

template <int32_t point>
void Select(CD3DBaseApp&) {
    selectedPoint = point;
}

void StepUp(float& value, float limit, float step) {
    if (value < limit) value += step;
}

void StepDown(float& value, float limit, float step) {
    if (value > limit) value -= step;
}

void ScaleUp(CD3DBaseApp&) { StepUp(pointScale[selectedPoint], kScaleUpperLimit, kScaleStep); }
void ScaleDown(CD3DBaseApp&) { StepDown(pointScale[selectedPoint], kScaleLowerLimit, kScaleStep); }
void AlphaUp(CD3DBaseApp&) { StepUp(pointAlpha[selectedPoint], kAlphaUpperLimit, kAlphaStep); }
void AlphaDown(CD3DBaseApp&) { StepDown(pointAlpha[selectedPoint], kAlphaLowerLimit, kAlphaStep); }

struct KeyBinding {
    WPARAM key;
    void (*action)(CD3DBaseApp&);
};

constexpr KeyBinding kKeyBindings[] = {
    {VK_ESCAPE, Quit},      {VK_F1, ToggleHelp},     {VK_F2, Select<0>},  {VK_F3, Select<1>},
    {VK_F4, Select<2>},     {VK_F5, Select<3>},      {VK_F6, Select<4>},  {VK_ADD, ScaleUp},
    {VK_SUBTRACT, ScaleDown}, {VK_PRIOR, AlphaUp},   {VK_NEXT, AlphaDown},
};

}  // namespace

void HandleKeyDown(CD3DBaseApp& app, WPARAM virtualKey) {
    for (const KeyBinding& binding : kKeyBindings) {
        if (binding.key == virtualKey) {
            binding.action(app);
            return;
        }
    }
}
