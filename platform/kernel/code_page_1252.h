// Windows-1252, the narrow code page of the system, and UTF-8 helpers.
#pragma once

#include <cstdint>
#include <string>

namespace platform_text {

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves undefined map to the C1 control of the same value, as Windows does.
uint16_t Cp1252ToUnicode(uint8_t byte);

// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int UnicodeToCp1252(uint32_t codePoint);

// Appends the UTF-8 form of a code point (invalid ones become U+FFFD).
void AppendUtf8(std::string& out, uint32_t codePoint);

// Windows-1252 text (up to its terminating zero) as UTF-8.
std::string Cp1252ToUtf8(const char* text);

}  // namespace platform_text
