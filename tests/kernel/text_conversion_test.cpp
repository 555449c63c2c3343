/*
 * Tests conversions between 16-bit wide text and narrow text in code page 1252 (CP_ACP) and UTF-8,
 * through WideCharToMultiByte and MultiByteToWideChar, plus the Cp1252ToUtf8 helper. The two
 * helpers call each conversion twice. The first call passes no buffer to learn the length, and the
 * second fills a string of exactly that size, so every test goes through the two-pass use that
 * callers rely on.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/code_page_1252.h"
#include "platform/kernel/kernel_api.h"

namespace {

std::string ToNarrow(UINT codePage, const std::u16string& wide, BOOL* usedDefault = nullptr) {
    const LPCWSTR text = reinterpret_cast<LPCWSTR>(wide.c_str());
    // Passing the size rather than -1 leaves the terminator out of the count, so the result holds
    // no trailing NUL.
    const int length = WideCharToMultiByte(codePage, 0, text, int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length), '\0');
    EXPECT_EQ(length, WideCharToMultiByte(codePage, 0, text, int(wide.size()), &narrow[0], length, nullptr,
                                          usedDefault));
    return narrow;
}

std::u16string ToWide(UINT codePage, const std::string& narrow) {
    const int length = MultiByteToWideChar(codePage, 0, narrow.data(), int(narrow.size()), nullptr, 0);
    std::u16string wide(size_t(length), u'\0');
    EXPECT_EQ(length, MultiByteToWideChar(codePage, 0, narrow.data(), int(narrow.size()),
                                          reinterpret_cast<LPWSTR>(&wide[0]), length));
    return wide;
}

}  // namespace

TEST(CodePage1252, RoundTripsEveryByte) {
    // Starts at 1 so the NUL byte is left out; every other byte must give exactly one wide unit
    // and come back unchanged.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string narrow(1, char(byte));
        const std::u16string wide = ToWide(CP_ACP, narrow);
        ASSERT_EQ(1u, wide.size());
        EXPECT_EQ(narrow, ToNarrow(CP_ACP, wide)) << byte;
    }
    // Bytes 0x80 and 0x9C decode to characters above U+00FF, so a plain Latin-1 widening would not
    // pass.
    EXPECT_EQ(u"\u20AC\u00F3\u0153", ToWide(CP_ACP, "\x80\xF3\x9C"));
}

TEST(CodePage1252, UnmappableCharactersBecomeQuestionMarks) {
    BOOL usedDefault = FALSE;
    // A CJK character, a lone surrogate and a pair each give one '?'.
    EXPECT_EQ("a?b??", ToNarrow(CP_ACP, u"a\u4E2Db\xD800\U0001F600", &usedDefault));
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ("Ejecuci\xF3n", ToNarrow(CP_ACP, u"Ejecuci\u00F3n", &usedDefault));
    // The flag is written on every call, so a clean conversion resets it to FALSE.
    EXPECT_FALSE(usedDefault);
}

TEST(Utf8, EncodesAndDecodesWithReplacement) {
    EXPECT_EQ("\xC3\xB3\xE2\x82\xAC\xF0\x9F\x98\x80", ToNarrow(CP_UTF8, u"\u00F3\u20AC\U0001F600"));
    EXPECT_EQ(u"\u00F3\U0001F600", ToWide(CP_UTF8, "\xC3\xB3\xF0\x9F\x98\x80"));
    // Truncated, overlong and stray continuation bytes decode to U+FFFD one byte at a time.
    EXPECT_EQ(u"\uFFFDa\uFFFD\uFFFD\uFFFD", ToWide(CP_UTF8, "\xC3" "a\xC0\xAF\x80"));
    EXPECT_EQ("Modo de Ejecuci\xC3\xB3n", platform_text::Cp1252ToUtf8("Modo de Ejecuci\xF3n"));
}

TEST(TextConversion, CountMinusOneIncludesTheTerminatorAndSmallBuffersFail) {
    const WCHAR wide[] = {'h', 'i', 0};
    EXPECT_EQ(3, WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr));
    char narrow[2];
    // "hi" plus its terminator needs 3 bytes, so a 2-byte buffer fails outright and returns 0.
    EXPECT_EQ(0, WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, 2, nullptr, nullptr));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(3, MultiByteToWideChar(CP_ACP, 0, "hi", -1, nullptr, 0));

    struct Case {
        UINT codePage;
        int count;
    };
    // A count of 0, a negative count other than -1, and the unsupported code page 437 each fail as
    // an invalid parameter, in both directions.
    for (const Case& bad : {Case{CP_ACP, 0}, Case{CP_ACP, -2}, Case{437, 2}}) {
        SetLastError(0);
        EXPECT_EQ(0, WideCharToMultiByte(bad.codePage, 0, wide, bad.count, nullptr, 0, nullptr, nullptr));
        EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
        EXPECT_EQ(0, MultiByteToWideChar(bad.codePage, 0, "hi", bad.count, nullptr, 0));
    }
    BOOL usedDefault;
    // For CP_UTF8 a non-null used-default pointer is refused, so the call returns 0.
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, &usedDefault));
}
