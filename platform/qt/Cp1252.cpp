/*
 * Converts between Windows-1252 bytes and UTF-16 characters one for one, so a converted string
 * keeps its length.
 */
#include "platform/qt/Cp1252.h"

#include "platform/CodePage.h"

QString FromCp1252(const std::string& Bytes) {
    QString Result;
    Result.reserve(static_cast<qsizetype>(Bytes.size()));
    for (const char Byte : Bytes) {
        Result.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(Byte))));
    }
    return Result;
}

std::optional<char> ToCp1252(QChar Character) {
    return UnicodeToCp1252(Character.unicode());
}
