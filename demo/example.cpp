// The demo's state and its construction.
#include "demo/example.h"

#include <algorithm>

namespace {
constexpr float kInitialScale = 0.06f;
constexpr float kInitialAlpha = 1.0f;
}  // namespace

// These brace lists set the values at static initialisation; the constructor fills them again.
float pointScale[kPointCount] = {kInitialScale, kInitialScale, kInitialScale, kInitialScale, kInitialScale};
float pointAlpha[kPointCount] = {kInitialAlpha, kInitialAlpha, kInitialAlpha, kInitialAlpha, kInitialAlpha};
// Indexes the five per-point arrays; the F2 to F6 keys set it to 0 through 4.
int32_t selectedPoint = 0;
BYTE showHelp = 0;
const char* const pointNames[kPointCount] = {"MAGENTA", "RED", "GREEN", "BLUE", "YELLOW"};

// The stored sizes are replaced by pointScale before the first draw.
ParticleVertex particleVertices[kPointCount] = {
    {-1.0f, 1.0f, 0.0f, 1.0f, 0xFFFF00FFu},
    {1.0f, 1.0f, 0.0f, 2.0f, 0xFFFF0000u},
    {0.0f, 0.0f, 0.0f, 4.0f, 0xFF00FF00u},
    {-1.0f, -1.0f, 0.0f, 8.0f, 0xFF0000FFu},
    {1.0f, -1.0f, 0.0f, 6.0f, 0xFFFFFF00u},
};

// Runs as a static object before WinMain: AskFullScreen prompts the user, and the device resources
// stay null until InitScene creates them.
Example::Example() {
    name = "Velmora";
    width = 640;
    height = 480;
    fullScreen = AskFullScreen();
    textPrinter = nullptr;
    texture = nullptr;
    vertexBuffer = nullptr;
    std::fill(pointScale, pointScale + kPointCount, kInitialScale);
    std::fill(pointAlpha, pointAlpha + kPointCount, kInitialAlpha);
}
