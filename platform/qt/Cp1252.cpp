#include "platform/qt/Cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QString FromCp1252(const std::string& Bytes) {
    QString Result;
    Result.reserve(static_cast<qsizetype>(Bytes.size()));
    for (const char Byte : Bytes) {
        const auto Code = static_cast<unsigned char>(Byte);
        if (Code >= 0x80 && Code <= 0x9F) {
            const char16_t Mapped = High[Code - 0x80];
            // An undefined byte keeps its own code, as Windows converts it.
            Result.append(QChar(Mapped != 0 ? Mapped : char16_t{Code}));
        } else {
            Result.append(QChar(char16_t{Code}));
        }
    }
    return Result;
}

std::optional<char> ToCp1252(QChar Character) {
    const char16_t Code = Character.unicode();
    if (Code < 0x80 || (Code >= 0xA0 && Code <= 0xFF)) {
        return static_cast<char>(Code);
    }
    for (std::size_t I = 0; I < High.size(); ++I) {
        if (High[I] == Code && Code != 0) {
            return static_cast<char>(0x80 + I);
        }
    }
    return std::nullopt;
}
