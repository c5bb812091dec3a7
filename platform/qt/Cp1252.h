#pragma once

#include <QString>

#include <optional>
#include <string>

// Windows-1252 is not among the codecs Qt 6 Core carries, so it is mapped here.
QString FromCp1252(const std::string& Bytes);
// The Windows-1252 byte of a character, or nothing when the code page has none.
std::optional<char> ToCp1252(QChar Character);
