// Windows-1252 <-> Unicode and UTF-8 encoding.
#include "platform/kernel/code_page_1252.h"

namespace platform_text {
namespace {

// 0x80-0x9F; everything else in the code page is ISO-8859-1.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Bytes outside 0x80 to 0x9F are their own code point.
uint16_t Cp1252ToUnicode(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

int UnicodeToCp1252(uint32_t codePoint) {
    // ASCII and U+00A0 to U+00FF pass straight through. Anything else is looked up linearly in the
    // table, so a code point from 0x80 to 0x9F maps back only when the table holds it.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == codePoint) return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t codePoint) {
    // Surrogates and values above U+10FFFF are replaced first, so the branches below see only
    // valid scalar values. For example, U+20AC takes the three-byte path and gives E2 82 AC.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = 0xFFFD;
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

std::string Cp1252ToUtf8(const char* text) {
    std::string out;
    // A null pointer gives an empty string. Conversion stops at the first zero byte.
    if (!text) return out;
    for (; *text; ++text) AppendUtf8(out, Cp1252ToUnicode(uint8_t(*text)));
    return out;
}

}  // namespace platform_text
