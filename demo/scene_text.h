// The status lines and the help panel printed over the points every frame.
#pragma once

class TextPrinter;

// Prints the three status lines and, while help is on, the five help lines.
// `width` and `height` are the application's requested size.
void PrintSceneText(TextPrinter& printer, int width, int height);
