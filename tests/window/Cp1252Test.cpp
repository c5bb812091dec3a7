/*
 * Checks the Qt side's Windows-1252 conversions one character at a time, then the delivery of a
 * whole typed text to a key handler. A character without a byte yields an empty optional and is
 * left out of the delivery.
 */
#include "platform/qt/Cp1252.h"
#include "platform/qt/Widgets.h"

#include <gtest/gtest.h>

#include <vector>

struct TCodeCase {
    unsigned char Byte;
    char16_t Unicode;
};

// The casts make both values print as numbers, and std::dec undoes std::hex, which would otherwise
// stay set on the stream.
void PrintTo(const TCodeCase& Case, std::ostream* Out) {
    *Out << "byte " << int{Case.Byte} << " U+" << std::hex << int{Case.Unicode} << std::dec;
}

class Cp1252Test : public testing::TestWithParam<TCodeCase> {};

TEST_P(Cp1252Test, BytesAndCharactersMapBothWays) {
    const TCodeCase Case = GetParam();
    const QString Text = FromCp1252(std::string(1, static_cast<char>(Case.Byte)));
    ASSERT_EQ(Text.size(), 1);
    EXPECT_EQ(Text.front().unicode(), Case.Unicode);
    const std::optional<char> Back = ToCp1252(QChar(Case.Unicode));
    ASSERT_TRUE(Back.has_value());
    EXPECT_EQ(static_cast<unsigned char>(*Back), Case.Byte);
}

// Bytes such as 0xA0 and 0xFF equal their code points, but 0x80 stands for U+20AC and 0x9F for
// U+0178, so a plain cast would fail these rows.
INSTANTIATE_TEST_SUITE_P(CodePage, Cp1252Test,
                         testing::Values(TCodeCase{0x00, 0x0000}, TCodeCase{'R', u'R'},
                                         TCodeCase{0x0D, 0x000D}, TCodeCase{0xE9, 0x00E9},
                                         TCodeCase{0xA0, 0x00A0}, TCodeCase{0xFF, 0x00FF},
                                         TCodeCase{0x80, 0x20AC}, TCodeCase{0x9F, 0x0178},
                                         TCodeCase{0x8C, 0x0152}, TCodeCase{0x99, 0x2122}));

TEST(Cp1252, CharactersOutsideTheCodePageHaveNoByte) {
    // U+0080 belongs here although a byte 0x80 exists, because that byte is taken by U+20AC.
    for (const char16_t Code : {u'\u0101', u'\u0080', u'\u2603', u'\u4E2D'}) {
        EXPECT_FALSE(ToCp1252(QChar(Code)).has_value()) << int(Code);
    }
}

TEST(Cp1252, OnlyCharactersTheCodePageCarriesAreTyped) {
    std::vector<unsigned char> Typed;
    const TKeyPressEvent Handler = [&](TObject*, char& Key) {
        Typed.push_back(static_cast<unsigned char>(Key));
    };
    // The UTF-8 text decodes to r, U+20AC, U+0101, U+00E9 and a carriage return. U+0101 has no
    // byte, so five characters give four calls, in their order.
    DeliverTypedCharacters(QString::fromUtf8("r\xE2\x82\xAC\xC4\x81\xC3\xA9\r"), Handler, nullptr);
    EXPECT_EQ(Typed, (std::vector<unsigned char>{'r', 0x80, 0xE9, 0x0D}));
}
