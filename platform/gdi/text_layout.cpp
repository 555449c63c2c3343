/*
 * Turns decoded text into lines ready for drawing. The decoders fill layout.chars with code
 * points. LayOutText then strips '&' prefixes into the underlined flags and splits the text at CR,
 * LF or CRLF unless DT_SINGLELINE is set. It then either wraps each piece greedily at blanks or
 * adds it whole. Each line keeps a code point range and a width summed with CharAdvance, and
 * layout.width follows the widest line.
 */
#include "platform/gdi/text_layout.h"

#include <cstring>

#include "platform/gdi/font_face.h"

namespace gdi {
namespace {

// Windows-1252 bytes 0x80-0x9F; the five unassigned bytes keep their value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Means the current line has no break point yet.
constexpr size_t kNoBreak = (size_t)-1;

bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsLineBreak(char32_t c) { return c == U'\r' || c == U'\n'; }

// Compacts chars in place with a write index that never passes the read index. LayOutText has
// already sized underlined to the original length, so writing at out stays in range. For example,
// "a&bc&&d" becomes "abc&d" with only the 'b' marked.
void ApplyPrefixes(TextLayout& layout) {
    std::vector<char32_t>& chars = layout.chars;
    size_t out = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] != U'&') {
            chars[out++] = chars[i];
            continue;
        }
        if (i + 1 == chars.size()) break;  // a lone trailing '&' shows nothing
        ++i;
        if (chars[i] != U'&') layout.underlined[out] = 1;  // "&&" is a plain '&'
        chars[out++] = chars[i];
    }
    chars.resize(out);
    layout.underlined.resize(out);
}

// Advances are summed from the start of the range, so tab stops are measured from the line's own
// start.
int Measure(FontFace& face, const TextLayout& layout, size_t start, size_t end, UINT format) {
    int x = 0;
    for (size_t i = start; i < end; ++i) x += CharAdvance(face, layout.chars[i], x, format);
    return x;
}

void AddLine(FontFace& face, TextLayout& layout, size_t start, size_t end, UINT format) {
    TextLine line{start, end, Measure(face, layout, start, end, format)};
    if (line.width > layout.width) layout.width = line.width;
    layout.lines.push_back(line);
}

// Greedy wrapping at blanks; a word wider than the box keeps a line of its own.
void WrapLine(FontFace& face, TextLayout& layout, size_t start, size_t end, UINT format,
              int wrapWidth) {
    // breakEnd is where the last run of blanks began, which is the end of the text before it.
    // wordStart is the first character after that run. The blanks between the two belong to
    // neither line.
    size_t lineStart = start;
    size_t breakEnd = kNoBreak;
    size_t wordStart = start;
    bool inBlanks = false;
    int x = 0;
    for (size_t i = start; i < end; ++i) {
        char32_t c = layout.chars[i];
        int advance = CharAdvance(face, c, x, format);
        if (IsBreakSpace(c)) {
            // Blanks at the very start of a line set no break, so they never produce an empty
            // line.
            if (!inBlanks && i > lineStart) breakEnd = i;
            inBlanks = true;
            x += advance;
            continue;
        }
        if (inBlanks) {
            wordStart = i;
            inBlanks = false;
        }
        // An overflowing non-blank character with a known break emits the text up to the break.
        // The carried word is then re-measured from zero, because tab advances depend on x. With
        // 10-unit characters and a width of 50, "aaa bbb" gives "aaa" and "bbb". With no break,
        // the word simply overflows.
        if (x + advance > wrapWidth && breakEnd != kNoBreak) {
            AddLine(face, layout, lineStart, breakEnd, format);
            lineStart = wordStart;
            breakEnd = kNoBreak;
            x = Measure(face, layout, lineStart, i, format);
            advance = CharAdvance(face, c, x, format);
        }
        x += advance;
    }
    // The rest always becomes a line, even when it is wider than wrapWidth.
    AddLine(face, layout, lineStart, end, format);
}

}  // namespace

void DecodeWindows1252(const char* text, int count, TextLayout& layout) {
    // A negative count measures up to the zero terminator. resize keeps the vector's capacity
    // between calls.
    size_t length = count < 0 ? std::strlen(text) : (size_t)count;
    layout.chars.resize(length);
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = (unsigned char)text[i];
        // Only 0x80 to 0x9F go through the table. Every other byte is its own code point.
        layout.chars[i] = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    }
}

void DecodeUtf16(const WCHAR* text, int count, TextLayout& layout) {
    size_t length = 0;
    if (count < 0) {
        while (text[length]) ++length;
    } else {
        length = (size_t)count;
    }
    layout.chars.clear();
    for (size_t i = 0; i < length; ++i) {
        char32_t unit = text[i];
        // A high surrogate followed by a low one forms one code point. For example, 0xD83D 0xDE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone or reversed surrogate becomes
        // U+FFFD.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            layout.chars.push_back(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            layout.chars.push_back(0xFFFD);  // unpaired surrogate
        } else {
            layout.chars.push_back(unit);
        }
    }
}

int CharAdvance(FontFace& face, char32_t c, int x, UINT format) {
    // Tab stops are eight average character widths apart, or 64 when the face reports no positive
    // width. With an average width of 7, a tab at x = 60 advances 112 - 60 = 52.
    if (c == U'\t' && (format & DT_EXPANDTABS)) {
        int tab = 8 * (face.AverageCharWidth() > 0 ? face.AverageCharWidth() : 8);
        return (x / tab + 1) * tab - x;
    }
    return face.Advance(c);
}

void LayOutText(FontFace& face, UINT format, int wrapWidth, TextLayout& layout) {
    // The flags are reset to zeros at the text's full length before prefixes run, as ApplyPrefixes
    // needs.
    layout.underlined.assign(layout.chars.size(), 0);
    if (!(format & DT_NOPREFIX)) ApplyPrefixes(layout);
    layout.lines.clear();
    layout.width = 0;

    const size_t size = layout.chars.size();
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const bool wrap = !singleLine && (format & DT_WORDBREAK);
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && !(IsLineBreak(layout.chars[end]) && !singleLine)) ++end;
        if (wrap) {
            WrapLine(face, layout, start, end, format, wrapWidth);
        } else {
            AddLine(face, layout, start, end, format);
        }
        // Empty text makes no lines and leaves width at 0. A break at the very end stops the loop
        // here without adding an empty line.
        if (end == size) break;
        // "\r\n" is one break; a break at the very end starts no further line.
        start = end + (layout.chars[end] == U'\r' && end + 1 < size && layout.chars[end + 1] == U'\n' ? 2 : 1);
    }
}

}  // namespace gdi
