// Text for DrawText: decoding to code points, '&' prefixes, line breaking
// and measuring with a realised font.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/win32_types.h"

namespace gdi {

class FontFace;

struct TextLine {
    size_t start = 0;  // code point range [start, end)
    size_t end = 0;
    int width = 0;
};

// Reused across calls so laying out a line allocates nothing once warm.
struct TextLayout {
    std::vector<char32_t> chars;
    std::vector<uint8_t> underlined;  // per code point: marked by a '&' prefix
    std::vector<TextLine> lines;
    int width = 0;                    // the widest line
};

// Replace the layout's text; count < 0 means zero-terminated.
void DecodeWindows1252(const char* text, int count, TextLayout& layout);
void DecodeUtf16(const WCHAR* text, int count, TextLayout& layout);

// Prefixes, line breaks and (with DT_WORDBREAK) wrapping at wrapWidth.
void LayOutText(FontFace& face, UINT format, int wrapWidth, TextLayout& layout);

// Pen movement for one code point at pen position x from the line's start.
int CharAdvance(FontFace& face, char32_t c, int x, UINT format);

}  // namespace gdi
