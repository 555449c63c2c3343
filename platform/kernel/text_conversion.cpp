// Narrow <-> wide text: CP_ACP is Windows-1252, CP_UTF8 is UTF-8; wide text is UTF-16.
#include <string>

#include "platform/kernel/code_page_1252.h"
#include "platform/kernel/kernel_api.h"

using platform_text::AppendUtf8;

namespace {

// Any other code page makes both conversions fail with ERROR_INVALID_PARAMETER before anything is
// converted.
bool IsSupportedCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_UTF8;
}

// Code points of UTF-16 text; a lone surrogate stays a code point of its own.
template <typename Visit>
void ForEachCodePoint(const WCHAR* wide, size_t count, Visit visit) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t unit = wide[i];
        // A high surrogate directly followed by a low one combines into one code point. For
        // example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate at
        // the end or before a non-low unit, and any lone low surrogate, is visited as its own
        // value.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        visit(unit);
    }
}

// Length of a UTF-8 sequence starting at `bytes`, with its code point; an
// invalid sequence is one byte long and decodes to U+FFFD.
size_t DecodeUtf8(const uint8_t* bytes, size_t available, uint32_t* codePoint) {
    const uint8_t lead = bytes[0];
    size_t length;
    uint32_t value, minimum;
    // The lead byte fixes the sequence length and how many of its own bits carry value: 110xxxxx
    // for two bytes, 1110xxxx for three, 11110xxx for four. A stray continuation byte or an F8..FF
    // lead falls to U+FFFD.
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        *codePoint = 0xFFFD;
        return 1;
    }
    // A sequence cut off by the end of the input yields one replacement, and decoding resumes at
    // the next byte.
    if (length > available) {
        *codePoint = 0xFFFD;
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            *codePoint = 0xFFFD;
            return 1;
        }
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    // This rejects overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values
    // past U+10FFFF and encoded surrogates. Only one byte is consumed, so each following
    // continuation byte then decodes to U+FFFD by itself.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        *codePoint = 0xFFFD;
        return 1;
    }
    *codePoint = value;
    return length;
}

// Above U+FFFF, a code point is split into a surrogate pair. For example, 0x1F600 - 0x10000 =
// 0xF600 gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00. Smaller values become one unit
// unchanged.
void AppendUtf16(std::u16string& out, uint32_t codePoint) {
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out += char16_t(0xD800 + (codePoint >> 10));
        out += char16_t(0xDC00 + (codePoint & 0x3FF));
    } else {
        out += char16_t(codePoint);
    }
}

// Copies a converted result out as Windows does: size 0 asks for the length.
template <typename Char, typename Text>
int Deliver(const Text& converted, Char* out, int outSize) {
    const size_t length = converted.size();
    // The length is returned as an int, so a result longer than INT32_MAX units fails rather than
    // wrapping negative.
    if (length > size_t(INT32_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Size 0 only measures: nothing is written, and the output pointer is not used.
    if (outSize == 0) return int(length);
    // A buffer that is too small receives nothing at all, not a truncated prefix.
    if (length > size_t(outSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < length; ++i) out[i] = Char(converted[i]);
    return int(length);
}

}  // namespace

// The flags argument is ignored. With CP_UTF8, passing either defaultChar or usedDefault is an
// error. wideCount must be -1 or positive, and a positive narrowSize needs a buffer.
int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR wide, int wideCount, LPSTR narrow, int narrowSize,
                        LPCSTR defaultChar, BOOL* usedDefault) {
    const bool badArguments = !wide || wideCount == 0 || wideCount < -1 || narrowSize < 0 ||
                              (narrowSize > 0 && !narrow) || !IsSupportedCodePage(codePage) ||
                              (codePage == CP_UTF8 && (defaultChar || usedDefault));
    if (badArguments) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With an explicit count, zero units inside the range are converted like any other unit, and
    // no terminator is added.
    size_t count = size_t(wideCount);
    if (wideCount == -1) {
        count = 0;
        while (wide[count]) ++count;
        // With -1, the result includes a zero byte, and the returned length counts it; "ab" gives
        // 3.
        ++count;  // the terminating zero is converted too
    }

    std::string converted;
    bool replaced = false;
    // Only the first byte of defaultChar is used for each unmappable code point.
    const char replacement = defaultChar ? *defaultChar : '?';
    ForEachCodePoint(wide, count, [&](uint32_t codePoint) {
        if (codePage == CP_UTF8) {
            AppendUtf8(converted, codePoint);
            return;
        }
        // A negative result means the code point has no Windows-1252 byte, so the replacement is
        // written and the use recorded.
        const int byte = platform_text::UnicodeToCp1252(codePoint);
        if (byte < 0) {
            converted += replacement;
            replaced = true;
        } else {
            converted += char(byte);
        }
    });
    // This is set from the conversion itself, before Deliver checks the buffer, so it is written
    // even when the copy then fails.
    if (usedDefault) *usedDefault = replaced ? TRUE : FALSE;
    return Deliver(converted, narrow, narrowSize);
}

// The flags argument is ignored, and validation matches WideCharToMultiByte except that no
// default-character arguments exist here.
int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR narrow, int narrowCount, LPWSTR wide, int wideSize) {
    const bool badArguments = !narrow || narrowCount == 0 || narrowCount < -1 || wideSize < 0 ||
                              (wideSize > 0 && !wide) || !IsSupportedCodePage(codePage);
    if (badArguments) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(narrow);
    size_t count = size_t(narrowCount);
    if (narrowCount == -1) {
        count = 0;
        while (bytes[count]) ++count;
        ++count;
    }

    std::u16string converted;
    for (size_t i = 0; i < count;) {
        if (codePage == CP_ACP) {
            // Under CP_ACP, each byte yields exactly one UTF-16 unit, so the output length equals
            // the input count.
            converted += char16_t(platform_text::Cp1252ToUnicode(bytes[i++]));
            continue;
        }
        uint32_t codePoint;
        // The remaining count bounds DecodeUtf8, so a truncated sequence at the end never reads
        // past the input. Every step advances at least one byte.
        i += DecodeUtf8(bytes + i, count - i, &codePoint);
        AppendUtf16(converted, codePoint);
    }
    return Deliver(converted, wide, wideSize);
}
