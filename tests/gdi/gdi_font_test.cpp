/*
 * Tests GDI fonts and object handles. The font checks cover cell height and monospacing, how the
 * sign of a height selects cell or em height, that GetObjectA returns the LOGFONT as created, and
 * that bold and italic change the glyphs. Object checks cover stock objects, and SelectObject and
 * the colour and mode setters returning previous values. They also cover refusal of null, bogus,
 * deleted and wrong-type handles, and a font that stays usable after deletion while selected. DIB
 * sections are checked for row order by height sign and for refusing unsupported or oversized
 * bitmaps. Each test creates and deletes its own objects.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/gdi/gdi_canvas.h"

namespace {

TEST(GdiFont, CourierNew20IsMonospacedWithCellHeight20) {
    HFONT font = CreateCourierNew20();
    ASSERT_NE(font, nullptr);
    GdiCanvas canvas(64, 64, font);
    // One M sets the reference width; four narrow and four wide letters must each measure exactly
    // four times it, which shows the font is monospaced.
    RECT one = Measure(canvas.dc, "M");
    EXPECT_EQ(one.bottom, 20);
    EXPECT_GT(one.right, 5);
    EXPECT_EQ(Measure(canvas.dc, "iiii").right, 4 * one.right);
    EXPECT_EQ(Measure(canvas.dc, "MMMM").right, 4 * one.right);
    // The returned height stays 20 even with a descender, since the cell already includes the
    // descent.
    EXPECT_EQ(DrawTextA(canvas.dc, "Hg", -1, &one, DT_CALCRECT), 20);
    DeleteObject(font);
}

TEST(GdiFont, HeightSignSelectsCellOrEmHeight) {
    // Creates a font of the given height and measures the cell height of one character.
    auto cellHeight = [](int height) {
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
        GdiCanvas canvas(8, 8, font);
        LONG result = Measure(canvas.dc, "x").bottom;
        DeleteObject(font);
        return result;
    };
    // A positive height is the cell height exactly, a negative one is the em height so the cell is
    // taller, and zero picks a default size.
    EXPECT_EQ(cellHeight(33), 33);
    EXPECT_GT(cellHeight(-20), 20);  // the em is 20, ascent + descent more
    EXPECT_GT(cellHeight(0), 0);     // a default size
}

TEST(GdiFont, GetObjectReturnsTheDescriptionAsCreated) {
    // Value-initialised, so every unset field and the face name's padding are zero. The memcmp
    // below compares all bytes, so GetObjectA and CreateFontA must give back zeros there too.
    LOGFONTA description{};
    description.lfHeight = -17;
    description.lfWeight = FW_BOLD;
    description.lfItalic = 1;
    description.lfCharSet = ANSI_CHARSET;
    std::strcpy(description.lfFaceName, "Courier New");
    HFONT font = CreateFontIndirectA(&description);
    ASSERT_NE(font, nullptr);

    LOGFONTA read{};
    ASSERT_EQ(GetObjectA(font, sizeof(read), &read), (int)sizeof(LOGFONTA));
    EXPECT_EQ(std::memcmp(&read, &description, sizeof(read)), 0);
    // A null buffer with size 0 asks only for the size needed.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), (int)sizeof(LOGFONTA));

    // CreateFontA fills the same record.
    HFONT same = CreateFontA(-17, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    LOGFONTA other{};
    GetObjectA(same, sizeof(other), &other);
    EXPECT_EQ(std::memcmp(&other, &description, sizeof(other)), 0);
    DeleteObject(font);
    DeleteObject(same);
}

TEST(GdiFont, BoldAndItalicChangeTheGlyphs) {
    HFONT regular = CreateCourierNew20();
    HFONT bold = CreateFontA(20, 0, 0, 0, FW_BOLD, FALSE, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    HFONT italic = CreateFontA(20, 0, 0, 0, FW_NORMAL, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    GdiCanvas a(40, 20, regular), b(40, 20, bold), c(40, 20, italic);
    for (GdiCanvas* canvas : {&a, &b, &c}) {
        RECT r{0, 0, 40, 20};
        DrawTextA(canvas->dc, "Il", -1, &r, 0);
    }
    EXPECT_NE(a.Pixels(), b.Pixels());
    EXPECT_NE(a.Pixels(), c.Pixels());
    DeleteObject(regular);
    DeleteObject(bold);
    DeleteObject(italic);
}

TEST(GdiObjects, StockObjects) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_NE(black, nullptr);
    // Every call returns the same handle, and a different stock index gives a different one.
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), black);
    EXPECT_EQ(DeleteObject(black), TRUE);  // ignored for stock objects
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    // 12345 is not a stock index, so the result is null.
    EXPECT_EQ(GetStockObject(12345), nullptr);

    LOGFONTA fixed{};
    // The stock fixed font reports its size as a positive cell height.
    EXPECT_EQ(GetObjectA(GetStockObject(ANSI_FIXED_FONT), sizeof(fixed), &fixed), (int)sizeof(LOGFONTA));
    EXPECT_GT(fixed.lfHeight, 0);

    // A fresh context draws with its default font.
    HDC dc = CreateCompatibleDC(nullptr);
    RECT r{0, 0, 0, 0};
    // A fresh context has a default font, so measuring works without SelectObject.
    EXPECT_GT(DrawTextA(dc, "x", -1, &r, DT_CALCRECT), 0);
    DeleteDC(dc);
}

TEST(GdiObjects, SelectObjectReturnsThePreviousObject) {
    HFONT first = CreateCourierNew20();
    HFONT second = CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Courier New");
    GdiCanvas canvas(8, 8, first);
    // Each selection returns the font it replaced.
    EXPECT_EQ(SelectObject(canvas.dc, second), first);
    EXPECT_EQ(SelectObject(canvas.dc, first), second);

    // A bitmap lives in one context at a time.
    HDC other = CreateCompatibleDC(canvas.dc);
    ASSERT_NE(other, nullptr);
    // The canvas bitmap is still selected into canvas.dc, so another context cannot take it.
    EXPECT_EQ(SelectObject(other, canvas.bitmap), nullptr);
    DeleteDC(other);

    // The setters return the previous values, which are the ones GdiCanvas set.
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkColor(canvas.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(4, 5, 6)), RGB(255, 255, 255));
    DeleteObject(first);
    DeleteObject(second);
}

TEST(GdiObjects, BadHandlesAreRefused) {
    HFONT font = CreateCourierNew20();
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTA lf{};
    HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(0x1234);

    EXPECT_EQ(GetObjectA(nullptr, sizeof(lf), &lf), 0);
    EXPECT_EQ(GetObjectA(bogus, sizeof(lf), &lf), 0);
    // A context is not an object GetObjectA can describe; handles of the wrong type are refused
    // throughout, just as null and bogus ones are.
    EXPECT_EQ(GetObjectA(dc, sizeof(lf), &lf), 0);
    EXPECT_EQ(DeleteObject(bogus), FALSE);
    EXPECT_EQ(DeleteObject(dc), FALSE);  // contexts go through DeleteDC
    EXPECT_EQ(DeleteDC(reinterpret_cast<HDC>(font)), FALSE);
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(bogus)), nullptr);
    EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);

    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(bogus), "x", -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(dc, nullptr, -1, &r, 0), 0);
    EXPECT_EQ(DrawTextA(dc, "x", -1, nullptr, 0), 0);
    // The colour setters report failure as CLR_INVALID, and SetBkMode reports it as 0.
    EXPECT_EQ(SetTextColor(reinterpret_cast<HDC>(bogus), 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(reinterpret_cast<HDC>(font), 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(reinterpret_cast<HDC>(bogus), OPAQUE), 0);
    EXPECT_EQ(SelectObject(dc, bogus), nullptr);

    // Deleted handles stay dead.
    EXPECT_EQ(DeleteObject(font), TRUE);
    EXPECT_EQ(DeleteObject(font), FALSE);
    EXPECT_EQ(GetObjectA(font, sizeof(lf), &lf), 0);
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    EXPECT_EQ(DeleteDC(dc), TRUE);
    EXPECT_EQ(DeleteDC(dc), FALSE);
    EXPECT_EQ(DrawTextA(dc, "x", -1, &r, DT_CALCRECT), 0);
}

TEST(GdiObjects, FontDeletedWhileSelectedStaysUsable) {
    HFONT font = CreateCourierNew20();
    GdiCanvas canvas(40, 20, font);
    // Deleting a font that is still selected succeeds, yet drawing keeps using it and returns the
    // 20-pixel height.
    ASSERT_EQ(DeleteObject(font), TRUE);
    RECT r{0, 0, 40, 20};
    EXPECT_EQ(DrawTextA(canvas.dc, "ab", -1, &r, 0), 20);
    EXPECT_GT(canvas.CountInside(r), 0);
}

TEST(GdiDibSection, RowOrderFollowsTheHeightSign) {
    HFONT font = CreateCourierNew20();
    for (LONG sign : {-1, 1}) {
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // The bitmap is 16 pixels wide and 100 rows high, top-down for sign -1 and bottom-up for
        // +1.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, sign * 100, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(dc, bitmap);
        SelectObject(dc, font);
        RECT r{0, 0, 16, 20};
        DrawTextA(dc, "W", -1, &r, 0);  // default colours: black on an opaque white cell
        const uint32_t* pixels = static_cast<const uint32_t*>(bits);
        int touchedTop = 0, touchedBottom = 0;
        // The first 20 rows of memory are the top of a top-down bitmap but the bottom of a
        // bottom-up one; the drawn cell is white 0xFFFFFF, so non-zero words mark it.
        for (int i = 0; i < 16 * 20; ++i) touchedTop += pixels[i] != 0;
        for (int i = 16 * 80; i < 16 * 100; ++i) touchedBottom += pixels[i] != 0;
        EXPECT_EQ(touchedTop > 0, sign < 0);
        EXPECT_EQ(touchedBottom > 0, sign > 0);
        DeleteDC(dc);
        // The context goes before the bitmap selected into it.
        DeleteObject(bitmap);
    }
    DeleteObject(font);
}

TEST(GdiDibSection, RefusesUnsupportedOrOversizedBitmaps) {
    struct Case {
        LONG width, height;
        WORD bitCount;
        DWORD compression;
    } cases[] = {
        {0, -10, 32, BI_RGB}, {10, 0, 32, BI_RGB}, {-10, 10, 32, BI_RGB}, {10, 10, 24, BI_RGB},
        {10, 10, 32, BI_BITFIELDS}, {70000, -70000, 32, BI_RGB}, {0x7FFFFFFF, 0x7FFFFFFF, 32, BI_RGB},
        {16, (LONG)0x80000000, 32, BI_RGB},
    };
    for (const Case& c : cases) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), c.width, c.height, 1, c.bitCount, c.compression, 0, 0, 0, 0, 0};
        // A non-null start value checks that each failure sets bits to null.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
            << c.width << "x" << c.height;
        EXPECT_EQ(bits, nullptr);
    }
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
}

}  // namespace
