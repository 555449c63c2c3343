/*
 * Prints the status text for the selected point every frame; the help lines are a table of
 * positions and strings, printed only while showHelp is set.
 */
#include "demo/scene_text.h"

#include "demo/example.h"
#include "demo/text_printer.h"

namespace {

constexpr D3DCOLOR kStatusColor = 0xFFFFFFFFu;  // opaque white
constexpr D3DCOLOR kHelpColor = 0xFF9BFF9Bu;    // opaque light green

struct HelpLine {
    int x, y;
    const char* text;
};

// F6 also selects a point; the panel has always read "F2 through F5".
constexpr HelpLine kHelpLines[] = {
    {5, 30, "ADD +     : Scale Up"},
    {5, 45, "SUB -     : Scale Down"},
    {5, 60, "Page Up   : Alpha Up"},
    {5, 75, "Page Down : Alpha Down"},
    {5, 90, "SELECT POINT : F2 through F5"},
};

}  // namespace

void PrintSceneText(TextPrinter& printer, int width, int height) {
    printer.Print(1, 1, kStatusColor, "F1 - HELP");
    // Placed 300 pixels left of the right edge and 50 up from the bottom of the requested size, so
    // at 640x480 it starts at (340, 430).
    printer.Print(width - 300, height - 50, kStatusColor, "SCALE: %.3f ALPHA: %.3f",
                  double(pointScale[selectedPoint]), double(pointAlpha[selectedPoint]));
    printer.Print(1, 15, kStatusColor, "SELECTED POINT: %s", pointNames[selectedPoint]);
    if (!showHelp) return;
    for (const HelpLine& line : kHelpLines) printer.Print(line.x, line.y, kHelpColor, "%s", line.text);
}
