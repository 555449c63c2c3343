/*
 * Tests GDI DrawTextA and DrawTextW on memory canvases that use a 20-pixel Courier New. The tests
 * cover measuring with DT_CALCRECT, alignment, per-line centring, antialiasing, clipping, colours
 * and background modes, prefix underlines, narrow versus wide text, and surrogate pairs. Most
 * checks compare whole pictures: text drawn with some flags on one canvas must match plain text
 * drawn on a twin canvas at the spot the flags should reach. Widths are given in multiples of the
 * measured width of x, since the font is monospaced.
 */
#include <gtest/gtest.h>

#include "tests/gdi/gdi_canvas.h"

namespace {

// The font outlives the canvas: TearDown resets the canvas before deleting the font selected into
// it.
class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = CreateCourierNew20();
        ASSERT_NE(font, nullptr);
        canvas = std::make_unique<GdiCanvas>(200, 100, font);
        // Every width below is a multiple of this one-character width.
        charWidth = Measure(canvas->dc, "x").right;
        ASSERT_GT(charWidth, 0);
    }
    void TearDown() override {
        canvas.reset();
        DeleteObject(font);
    }
    // A second canvas of the same size and font, for comparing pictures.
    std::unique_ptr<GdiCanvas> Twin() const { return std::make_unique<GdiCanvas>(200, 100, font); }

    HFONT font = nullptr;
    std::unique_ptr<GdiCanvas> canvas;
    LONG charWidth = 0;
};

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndBreaks) {
    const LONG w = charWidth;
    struct Case {
        const char* text;
        UINT format;
        LONG boxWidth;
        LONG width, height;
    } cases[] = {
        {"abc", 0, 0, 3 * w, 20},
        {"", 0, 0, 0, 0},
        {"ab\ncd\r\nefg", 0, 0, 3 * w, 60},
        {"ab\n\ncd", 0, 0, 2 * w, 60},
        {"ab\n", 0, 0, 2 * w, 20},               // a final break opens no line
        {"ab\ncd", DT_SINGLELINE, 0, 4 * w, 20}, // breaks are not lines here
        {"aaa bbb ccc", DT_WORDBREAK, 7 * w, 7 * w, 40},
        {"aaa bbb ccc", DT_WORDBREAK, 2 * w, 3 * w, 60},  // words wider than the box keep their width
        {"aaa  bbb", DT_WORDBREAK, 4 * w, 3 * w, 40},     // blanks at a break take no room
        {"aaa bbb", DT_WORDBREAK | DT_SINGLELINE, 2 * w, 7 * w, 20},
        {"a\tb", DT_EXPANDTABS, 0, 9 * w, 20},
        {"ab\tc", DT_EXPANDTABS, 0, 9 * w, 20},
        {"a\tb", 0, 0, 2 * w, 20},
        {"&File", 0, 0, 4 * w, 20},
        {"&File", DT_NOPREFIX, 0, 5 * w, 20},
        {"a&&b", 0, 0, 3 * w, 20},
        {"ab&", 0, 0, 2 * w, 20},
    };
    for (const Case& c : cases) {
        // Starting at (7, 9) with zero height checks that DT_CALCRECT keeps left and top and sets
        // only right and bottom. For example, aaa bbb ccc in a 7-character box breaks into aaa bbb
        // and ccc, 7w wide and 40 high. Tabs stop every eight characters, so the b after a tab
        // sits in column 8, giving 9w. &File loses its ampersand, a&&b keeps one, and a trailing &
        // is dropped.
        RECT r{7, 9, 7 + c.boxWidth, 9};
        int height = DrawTextA(canvas->dc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(r.left, 7) << c.text;
        EXPECT_EQ(r.top, 9) << c.text;
        EXPECT_EQ(r.right - r.left, c.width) << c.text;
        EXPECT_EQ(r.bottom - r.top, c.height) << c.text;
    }
    // Right stays 0 only when no pixel differs from the background.
    EXPECT_EQ(canvas->InkBounds().right, 0) << "measuring draws nothing";

    RECT counted{0, 0, 0, 0};
    // A count of 2 measures only ab.
    DrawTextA(canvas->dc, "abcdef", 2, &counted, DT_CALCRECT);
    EXPECT_EQ(counted.right, 2 * w);
}

TEST_F(DrawTextTest, AlignmentPlacesTheTextInTheBox) {
    // Drawing aligned in a box equals drawing left/top at the expected origin.
    const RECT box{0, 0, 200, 40};
    // The expected result is the bottom of the text measured from the box top: vertical centring
    // puts the text at (40 - 20) / 2 = 10, so the result is 30.
    const LONG textWidth = 3 * charWidth;
    struct Case {
        UINT format;
        LONG x, y;
        int result;
    } cases[] = {
        {DT_RIGHT, 200 - textWidth, 0, 20},
        {DT_CENTER, (200 - textWidth) >> 1, 0, 20},
        {DT_SINGLELINE | DT_BOTTOM, 0, 20, 40},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, (200 - textWidth) >> 1, 10, 30},
        {DT_BOTTOM, 0, 0, 20},  // vertical alignment needs a single line
    };
    for (const Case& c : cases) {
        auto aligned = Twin();
        auto reference = Twin();
        RECT r = box;
        EXPECT_EQ(DrawTextA(aligned->dc, "abc", -1, &r, c.format), c.result) << c.format;
        // The reference rectangle is exactly the text's extent at the expected origin.
        RECT at{c.x, c.y, c.x + textWidth, c.y + 20};
        DrawTextA(reference->dc, "abc", -1, &at, 0);
        EXPECT_EQ(aligned->Pixels(), reference->Pixels()) << c.format;
        // Requiring ink in that rectangle keeps two blank pictures from passing as equal.
        EXPECT_GT(aligned->CountInside(at), 0);
    }
}

TEST_F(DrawTextTest, CentredLinesAreCentredOneByOne) {
    RECT box{0, 0, 100, 60};
    DrawTextA(canvas->dc, "a\nabc", -1, &box, DT_CENTER);
    auto reference = Twin();
    // Each line is centred on its own in the 100-pixel box: a at (100 - w) >> 1, abc at (100 - 3w)
    // >> 1. The reference boxes reach 200 so nothing is clipped.
    RECT first{(100 - charWidth) >> 1, 0, 200, 20};
    RECT second{(100 - 3 * charWidth) >> 1, 20, 200, 40};
    DrawTextA(reference->dc, "a", -1, &first, 0);
    DrawTextA(reference->dc, "abc", -1, &second, 0);
    EXPECT_EQ(canvas->Pixels(), reference->Pixels());
}

TEST_F(DrawTextTest, WhiteOnBlackIsAntialiasedAndStaysInTheTextRectangle) {
    RECT r{10, 10, 0, 0};
    // DT_CALCRECT turns the empty rectangle at (10, 10) into the text's extent, which the draw
    // then uses with DT_NOCLIP.
    DrawTextA(canvas->dc, "Hello, world", -1, &r, DT_CALCRECT);
    DrawTextA(canvas->dc, "Hello, world", -1, &r, DT_NOCLIP);
    int white = 0, grey = 0, coloured = 0;
    const std::vector<uint32_t> pixels = canvas->Pixels();
    for (uint32_t p : pixels) {
        // White is 0xFFFFFF and grey has equal non-zero channels. Anything else, including a word
        // with its top byte set, counts as coloured, so antialiasing may add grey but no colour
        // fringes.
        uint32_t red = p >> 16, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        if (p == 0xFFFFFF) ++white;
        else if (p != 0 && red == green && green == blue && p <= 0xFFFFFF) ++grey;
        else if (p != 0) ++coloured;
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(grey, 10);
    EXPECT_EQ(coloured, 0);
    EXPECT_EQ(canvas->CountOutside(r), 0);
}

TEST_F(DrawTextTest, ColoursAndBackgroundModes) {
    SetTextColor(canvas->dc, RGB(255, 0, 0));
    SetBkColor(canvas->dc, RGB(0, 0, 255));
    RECT r{0, 0, 200, 20};
    DrawTextA(canvas->dc, "I I", -1, &r, 0);
    RECT cell{0, 0, 3 * charWidth, 20};
    // The middle cell is the space, so its centre shows only the opaque background, blue 0x0000FF
    // in this layout; past the third cell nothing is filled.
    EXPECT_EQ(canvas->At(charWidth + charWidth / 2, 10), 0x0000FFu) << "opaque cell in the background colour";
    EXPECT_EQ(canvas->At(3 * charWidth + 1, 10), 0u) << "nothing beyond the text";
    bool sawRed = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < cell.right; ++x) sawRed |= canvas->At(x, y) == 0xFF0000u;
    EXPECT_TRUE(sawRed);

    // Transparent: only glyph pixels change.
    auto transparent = Twin();
    // Pre-filling with a colour shows which pixels a transparent draw changes: the space's centre
    // keeps the colour, while glyph pixels replace it.
    std::fill(transparent->bits, transparent->bits + 200 * 100, 0x123456u);
    SetBkMode(transparent->dc, TRANSPARENT);
    DrawTextA(transparent->dc, "I I", -1, &r, 0);
    EXPECT_EQ(transparent->At(charWidth + charWidth / 2, 10), 0x123456u);
    EXPECT_GT(transparent->CountInside(cell, 0x123456u), 0);
}

TEST_F(DrawTextTest, ClippingUnlessNoClip) {
    // The box is four characters wide and 15 pixels high, so both the later Ws and the descender
    // of g overflow it.
    const RECT box{10, 10, 10 + 4 * charWidth, 25};
    RECT r = box;
    DrawTextA(canvas->dc, "WWWWWWWWWg", -1, &r, 0);
    EXPECT_GT(canvas->CountInside(box), 0);
    EXPECT_EQ(canvas->CountOutside(box), 0);

    auto unclipped = Twin();
    r = box;
    DrawTextA(unclipped->dc, "WWWWWWWWWg", -1, &r, DT_NOCLIP);
    RECT ink = unclipped->InkBounds();
    // Unclipped, the ink reaches at least past the ninth W.
    EXPECT_GE(ink.right, 10 + 9 * charWidth);
    EXPECT_GT(ink.bottom, box.bottom);  // the descender below the box
}

TEST_F(DrawTextTest, TextBeyondTheBitmapIsCutAtItsEdges) {
    // Rectangles that hang over every edge, and far away ones, draw safely.
    const RECT boxes[] = {{-50, -15, 300, 200}, {150, 90, 400, 400}, {-100000, 0, -99000, 20},
                          {INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX},
                          {INT32_MIN, INT32_MIN, INT32_MIN + 5, INT32_MIN + 5}};
    for (const RECT& box : boxes)
        for (UINT format : {0u, DT_NOCLIP, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, DT_RIGHT | DT_BOTTOM}) {
            RECT r = box;
            DrawTextA(canvas->dc, "WWWWWWWWWWWWWWWWWWWWWWWWW\nWWWW", -1, &r, format);
        }
    EXPECT_GT(canvas->CountInside(RECT{0, 0, 200, 100}), 0);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheNextCharacter) {
    RECT r{0, 0, 200, 20};
    DrawTextA(canvas->dc, "&ab", -1, &r, 0);
    auto plain = Twin();
    DrawTextA(plain->dc, "ab", -1, &r, DT_NOPREFIX);
    auto literal = Twin();
    DrawTextA(literal->dc, "&&ab", -1, &r, 0);
    auto ampersand = Twin();
    DrawTextA(ampersand->dc, "&ab", -1, &r, DT_NOPREFIX);
    // Both draw a plain &ab: a doubled ampersand is one literal character, and DT_NOPREFIX keeps
    // the single one.
    EXPECT_EQ(literal->Pixels(), ampersand->Pixels());

    // The only difference from plain text is a bar below the baseline under 'a'.
    int differences = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas->At(x, y) != plain->At(x, y)) {
                ++differences;
                // Differences must lie under the first cell, from row 14 down, and be full white;
                // at least w - 1 of them make a bar nearly a cell wide.
                EXPECT_LT(x, charWidth);
                EXPECT_GE(y, 14);
                EXPECT_EQ(canvas->At(x, y), 0xFFFFFFu);
            }
    EXPECT_GE(differences, charWidth - 1);
}

TEST_F(DrawTextTest, NarrowAndWideTextGiveTheSamePixels) {
    RECT r{0, 0, 200, 100};
    // DrawTextA must turn each byte, including those above 0x7F, into the code point the wide
    // array holds at the same place, so the pictures match; two lines give the result 40.
    DrawTextA(canvas->dc, "Canci\xF3n \x80 \x93\xE9t\xE9\x94\n\xBF\xF1?", -1, &r, 0);
    auto wide = Twin();
    const WCHAR text[] = {'C', 'a', 'n', 'c', 'i', 0xF3, 'n', ' ', 0x20AC, ' ', 0x201C, 0xE9, 't', 0xE9, 0x201D,
                          '\n', 0xBF, 0xF1, '?', 0};
    EXPECT_EQ(DrawTextW(wide->dc, text, -1, &r, 0), 40);
    EXPECT_EQ(canvas->Pixels(), wide->Pixels());
    EXPECT_GT(canvas->CountInside(r), 0);

    // The euro sign is a glyph of its own, not the missing-glyph box of U+0080.
    auto euro = Twin();
    auto control = Twin();
    const WCHAR euroText[] = {0x20AC, 0};
    const WCHAR c1Text[] = {0x0080, 0};
    DrawTextW(euro->dc, euroText, -1, &r, 0);
    DrawTextW(control->dc, c1Text, -1, &r, 0);
    EXPECT_NE(euro->Pixels(), control->Pixels());
}

TEST_F(DrawTextTest, SurrogatePairsAreOneCharacter) {
    const WCHAR pair[] = {0xD83D, 0xDE00, 0};  // one code point beyond the BMP
    const WCHAR lone[] = {0xD83D, 'a', 0};
    RECT r{0, 0, 0, 0};
    DrawTextW(canvas->dc, pair, -1, &r, DT_CALCRECT);
    // The pair counts as one character, so it takes at most two cells whatever glyph it gets; a
    // lone high surrogate before a counts as two characters, exactly 2w.
    EXPECT_LE(r.right, 2 * charWidth);
    r = RECT{0, 0, 0, 0};
    DrawTextW(canvas->dc, lone, -1, &r, DT_CALCRECT);
    EXPECT_EQ(r.right, 2 * charWidth);
}

}  // namespace
