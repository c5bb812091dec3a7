#include "platform/CodePage.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

char32_t Cp1252ToUnicode(char Byte) {
    const auto Code = static_cast<unsigned char>(Byte);
    if (Code >= 0x80 && Code <= 0x9F) {
        const char16_t Mapped = High[Code - 0x80U];
        return Mapped != 0 ? Mapped : char32_t{Code};
    }
    return Code;
}

std::optional<char> UnicodeToCp1252(char32_t Character) {
    if (Character < 0x80 || (Character >= 0xA0 && Character <= 0xFF)) {
        return static_cast<char>(Character);
    }
    for (std::size_t I = 0; I < High.size(); ++I) {
        if (High[I] != 0 && High[I] == Character) {
            return static_cast<char>(0x80 + I);
        }
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8(const std::string& Bytes) {
    std::string Result;
    Result.reserve(Bytes.size());
    for (const char Byte : Bytes) {
        const char32_t Code = Cp1252ToUnicode(Byte);
        if (Code < 0x80) {
            Result += static_cast<char>(Code);
        } else if (Code < 0x800) {
            Result += static_cast<char>(0xC0 | (Code >> 6));
            Result += static_cast<char>(0x80 | (Code & 0x3F));
        } else {
            Result += static_cast<char>(0xE0 | (Code >> 12));
            Result += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
            Result += static_cast<char>(0x80 | (Code & 0x3F));
        }
    }
    return Result;
}
