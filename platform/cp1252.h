#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessera {

// Windows-1252, the code page of every text in the images and the INI files, and UTF-8, the text
// of the windowing toolkit. The five bytes that the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the control characters of the same number, so that every byte survives a
// round trip through the toolkit.

// Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);
// Windows-1252 byte of a code point, or -1 when the code page has none.
int CodePointToCp1252(char32_t cp);

std::string Cp1252ToUtf8(std::string_view text);
// Empty when the text is not well-formed UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);
// The same, with '?' in place of every such character or malformed sequence.
std::string Utf8ToCp1252Lossy(std::string_view utf8);

// Lower-cases the letters of the code page (A-Z and the accented capitals), for comparisons that
// must not depend on the case of a name.
char Cp1252Lower(char c);
bool Cp1252EqualNoCase(std::string_view a, std::string_view b);

}  // namespace tessera
