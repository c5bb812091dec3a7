/*
 * Checks the Windows-1252 conversion both ways against shared tables, and that typed text reaches
 * a key handler only as bytes of that code page.
 */
#include "platform/qt/Cp1252.h"
#include "platform/qt/Widgets.h"
#include "tests/shared/Cp1252Cases.h"

#include <gtest/gtest.h>

#include <vector>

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

INSTANTIATE_TEST_SUITE_P(CodePage, Cp1252Test, testing::ValuesIn(Cp1252Cases));

TEST(Cp1252, CharactersOutsideTheCodePageHaveNoByte) {
    for (const char16_t Code : OutsideCp1252) {
        EXPECT_FALSE(ToCp1252(QChar(Code)).has_value()) << int(Code);
    }
}

TEST(Cp1252, OnlyCharactersTheCodePageCarriesAreTyped) {
    std::vector<unsigned char> Typed;
    const TKeyPressEvent Handler = [&](TObject*, char& Key) {
        Typed.push_back(static_cast<unsigned char>(Key));
    };
    // The text is r, €, ā, é and a carriage return. € becomes 80 and é becomes E9, but ā (U+0101)
    // has no byte and is dropped, so five characters give four calls.
    DeliverTypedCharacters(QString::fromUtf8("r\xE2\x82\xAC\xC4\x81\xC3\xA9\r"), Handler, nullptr);
    EXPECT_EQ(Typed, (std::vector<unsigned char>{'r', 0x80, 0xE9, 0x0D}));
}
