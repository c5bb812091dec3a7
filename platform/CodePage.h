#pragma once

#include <optional>
#include <string>

// The Windows-1252 code page, both ways, for the layers whose toolkit has no codec for it.

// The character a byte stands for; the five bytes the code page leaves undefined keep their
// own code, as Windows converts them.
char32_t Cp1252ToUnicode(char Byte);
// The byte of a character, or nothing when the code page has none.
std::optional<char> UnicodeToCp1252(char32_t Character);
// The text in UTF-8.
std::string Cp1252ToUtf8(const std::string& Bytes);
// UTF-8 text in Windows-1252, or nothing when the text is not well-formed UTF-8 or holds a
// character the code page has no byte for; Why then says what and where.
std::optional<std::string> Utf8ToCp1252(const std::string& Text, std::string& Why);
