/*
 * Converts text between Windows-1252 and UTF-8, one character at a time by way of its Unicode
 * code. Both directions share one table for bytes 0x80 to 0x9F; elsewhere byte and code are equal.
 * Encoding to UTF-8 has a result for each byte, while decoding stops at the first malformed or
 * unmappable character and returns a reason instead of partial text.
 */
#include "platform/CodePage.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Upper-case hexadecimal, at least Digits long.
std::string Hex(char32_t Value, std::size_t Digits) {
    std::string Out;
    // Digits come out lowest first, so each goes in front. Zeros pad up to the width: 0x3A9 with
    // four digits gives 03A9.
    do {
        Out.insert(Out.begin(), "0123456789ABCDEF"[Value & 0xFU]);
        Value >>= 4;
    } while (Value != 0 || Out.size() < Digits);
    return Out;
}

// One character of UTF-8 from At on, which moves past it; nothing for a malformed sequence:
// a stray continuation byte, one cut short, a longer form than needed, a surrogate or a code
// beyond U+10FFFF.
std::optional<char32_t> DecodeUtf8(const std::string& Text, std::size_t& At) {
    const auto Lead = static_cast<unsigned char>(Text[At]);
    std::size_t Length = 1;
    char32_t Code = Lead;
    // The smallest code that needs this length. The bytes C0 80 decode to 0, below 0x80, and are
    // refused as too long a form.
    char32_t Least = 0;
    if (Lead >= 0xC0 && Lead < 0xE0) {
        Length = 2;
        Code = Lead & 0x1FU;
        Least = 0x80;
    } else if (Lead >= 0xE0 && Lead < 0xF0) {
        Length = 3;
        Code = Lead & 0x0FU;
        Least = 0x800;
    } else if (Lead >= 0xF0 && Lead < 0xF8) {
        Length = 4;
        Code = Lead & 0x07U;
        Least = 0x10000;
    } else if (Lead >= 0x80) {
        return std::nullopt;
    }
    // At must be below the text's size, as the caller's loop ensures, or this subtraction would
    // wrap.
    if (Text.size() - At < Length) {
        return std::nullopt;
    }
    for (std::size_t I = 1; I < Length; ++I) {
        const auto Next = static_cast<unsigned char>(Text[At + I]);
        if ((Next & 0xC0U) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29, which is 0xE9.
        Code = (Code << 6) | (Next & 0x3FU);
    }
    if (Code < Least || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) {
        return std::nullopt;
    }
    At += Length;
    return Code;
}

} // namespace

char32_t Cp1252ToUnicode(char Byte) {
    // A plain char may be signed, which would make bytes from 0x80 up negative and miss the range
    // test.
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
    // Codes U+0080 to U+009F reach this search too and find no byte, even the five that
    // Cp1252ToUnicode hands out for undefined bytes.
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
            // Three bytes are enough, as no table entry exceeds 0xFFFF: 0x20AC becomes E2 82 AC.
            Result += static_cast<char>(0xE0 | (Code >> 12));
            Result += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
            Result += static_cast<char>(0x80 | (Code & 0x3F));
        }
    }
    return Result;
}

std::optional<std::string> Utf8ToCp1252(const std::string& Text, std::string& Why) {
    std::string Result;
    Result.reserve(Text.size());
    std::size_t At = 0;
    while (At < Text.size()) {
        // DecodeUtf8 moves At past a good character, so the messages need the place where it
        // began, counted in bytes from 0.
        const std::size_t Start = At;
        const std::optional<char32_t> Code = DecodeUtf8(Text, At);
        if (!Code) {
            Why = "malformed UTF-8 at byte " + std::to_string(Start) + " (0x" +
                  Hex(static_cast<unsigned char>(Text[Start]), 2) + ")";
            return std::nullopt;
        }
        const std::optional<char> Byte = UnicodeToCp1252(*Code);
        if (!Byte) {
            Why = "U+" + Hex(*Code, 4) + " at byte " + std::to_string(Start) +
                  " is not in Windows-1252";
            return std::nullopt;
        }
        Result += *Byte;
    }
    return Result;
}
