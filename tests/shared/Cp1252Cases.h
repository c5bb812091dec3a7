#pragma once

// Bytes of the Windows-1252 code page and the characters they stand for, both ways.

#include <ostream>

struct TCodeCase {
    unsigned char Byte;
    char16_t Unicode;
};

inline void PrintTo(const TCodeCase& Case, std::ostream* Out) {
    *Out << "byte " << int{Case.Byte} << " U+" << std::hex << int{Case.Unicode} << std::dec;
}

inline constexpr TCodeCase Cp1252Cases[] = {
    {0x00, 0x0000}, {'R', u'R'},    {0x0D, 0x000D}, {0xE9, 0x00E9}, {0xA0, 0x00A0},
    {0xFF, 0x00FF}, {0x80, 0x20AC}, {0x9F, 0x0178}, {0x8C, 0x0152}, {0x99, 0x2122},
};

// Characters the code page cannot carry.
inline constexpr char16_t OutsideCp1252[] = {u'\u0101', u'\u0080', u'\u2603', u'\u4E2D'};
