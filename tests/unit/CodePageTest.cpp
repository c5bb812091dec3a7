/*
 * Checks the conversions between Windows-1252 bytes, Unicode characters and UTF-8 text in both
 * directions: a shared table of pairs, a sweep over all 256 byte values, a line of French, and
 * input that has to be refused. The expected UTF-8 is built by Utf8Of, so two opposite mistakes in
 * the code under test cannot cancel out in a round trip. A refused conversion gives an empty
 * optional and puts its reason in the Why string, which the tests print on failure or compare word
 * for word.
 */
#include "platform/CodePage.h"
#include "tests/shared/Cp1252Cases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A character's UTF-8, written out here rather than by the code page under test.
std::string Utf8Of(char32_t Code) {
    // The lead byte's high bits tell the length and each following byte carries six bits. U+20AC
    // takes the third branch: 0x20AC >> 12 is 2, giving 0xE2, the middle six bits give 0x82 and
    // the last six 0xAC. Surrogates and values past 0x10FFFF are encoded without a check, so pass
    // real characters only.
    std::string Out;
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
    return Out;
}

// The byte values to which Windows-1252 assigns no character. The sweep's total of 251 depends on
// there being five of them.
bool Undefined(unsigned Byte) {
    return Byte == 0x81 || Byte == 0x8D || Byte == 0x8F || Byte == 0x90 || Byte == 0x9D;
}

class CodePageTable : public testing::TestWithParam<TCodeCase> {};

TEST_P(CodePageTable, BytesAndCharactersMapBothWays) {
    const TCodeCase Case = GetParam();
    // The count comes first in this constructor: one character. Keeping the byte as a char on both
    // sides of the comparisons avoids a sign mismatch for values above 0x7F.
    const std::string Byte(1, static_cast<char>(Case.Byte));
    EXPECT_EQ(Cp1252ToUnicode(Byte[0]), Case.Unicode);
    EXPECT_EQ(UnicodeToCp1252(Case.Unicode), std::optional<char>(Byte[0]));
    EXPECT_EQ(Cp1252ToUtf8(Byte), Utf8Of(Case.Unicode));
    std::string Why;
    EXPECT_EQ(Utf8ToCp1252(Utf8Of(Case.Unicode), Why), std::optional<std::string>(Byte)) << Why;
}

INSTANTIATE_TEST_SUITE_P(Cp1252, CodePageTable, testing::ValuesIn(Cp1252Cases));

TEST(CodePage, EveryDefinedByteComesBackFromItsUtf8) {
    std::string All;
    // The counter is wider than a byte, since a char could never reach 256 and the loop would not
    // end.
    for (unsigned Code = 0; Code < 256; ++Code) {
        const char Byte = static_cast<char>(Code);
        const std::string Utf8 = Cp1252ToUtf8(std::string(1, Byte));
        std::string Why;
        const std::optional<std::string> Back = Utf8ToCp1252(Utf8, Why);
        if (Undefined(Code)) {
            // Read as the control character of their own code, which the code page has no
            // byte for: they do not come back.
            EXPECT_EQ(Cp1252ToUnicode(Byte), char32_t{Code});
            EXPECT_EQ(Utf8, Utf8Of(Code));
            EXPECT_FALSE(Back.has_value()) << Code;
            EXPECT_FALSE(UnicodeToCp1252(Code).has_value()) << Code;
            // Leaves the byte out of All, because a single character without a byte makes the
            // whole conversion fail.
            continue;
        }
        EXPECT_EQ(Back, std::optional<std::string>(std::string(1, Byte))) << Code << ": " << Why;
        All += Byte;
    }
    // 256 values less the five undefined ones. The string is then converted in one go, which also
    // covers sequences of different lengths standing next to each other.
    ASSERT_EQ(All.size(), 251U);
    std::string Why;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(All), Why), std::optional<std::string>(All)) << Why;
}

TEST(CodePage, AFrenchLineComesBackAsItsBytes) {
    std::string Why;
    // The literal is split after \xA9 because a hex escape takes every hex digit that follows, and
    // the c of "cision" is one. Sequences of two and three bytes each shrink to one: C3 A9 to E9,
    // E2 82 AC to 80, C5 93 to 9C.
    EXPECT_EQ(Utf8ToCp1252("Pr\xC3\xA9"
                           "cision : 12,5 \xE2\x82\xAC \xC5\x93uvre\r\n",
                           Why),
              std::optional<std::string>("Pr\xE9"
                                         "cision : 12,5 \x80 \x9Cuvre\r\n"))
        << Why;
    // Empty text is a success holding an empty string, not the empty optional of a failure.
    EXPECT_EQ(Utf8ToCp1252("", Why), std::optional<std::string>(""));
}

// In each text "a" is byte 0 and the two bytes of é are 1 and 2, so the faulty sequence starts at
// byte 3, counted from zero. The message names the start of the sequence even if the fault shows
// later: in C3 followed by "!", it is 0xC3 that is reported.
struct TBadUtf8Case {
    const char* Name;
    std::string Text;
    const char* Why;
};

// Each behind two good characters, to see the place named.
const TBadUtf8Case BadUtf8Cases[] = {
    {"StrayContinuation", "a\xC3\xA9\x80", "malformed UTF-8 at byte 3 (0x80)"},
    {"CutShortAtTheEnd", "a\xC3\xA9\xE2\x82", "malformed UTF-8 at byte 3 (0xE2)"},
    {"CutShortByAnAsciiByte", "a\xC3\xA9\xC3!", "malformed UTF-8 at byte 3 (0xC3)"},
    {"OverlongTwoBytes", "a\xC3\xA9\xC1\xA9", "malformed UTF-8 at byte 3 (0xC1)"},
    {"OverlongThreeBytes", "a\xC3\xA9\xE0\x83\xA9", "malformed UTF-8 at byte 3 (0xE0)"},
    {"Surrogate", "a\xC3\xA9\xED\xA0\x80", "malformed UTF-8 at byte 3 (0xED)"},
    {"BeyondTheLastCharacter", "a\xC3\xA9\xF4\x90\x80\x80", "malformed UTF-8 at byte 3 (0xF4)"},
    {"NoLeadByte", "a\xC3\xA9\xFF", "malformed UTF-8 at byte 3 (0xFF)"},
    {"Latin1ByteAsIs", "a\xC3\xA9\xE9t\xE9", "malformed UTF-8 at byte 3 (0xE9)"},
    // Characters the code page lacks, each as long a sequence as UTF-8 has.
    {"C1Control", "a\xC3\xA9\xC2\x80", "U+0080 at byte 3 is not in Windows-1252"},
    {"LatinWithMacron", "a\xC3\xA9\xC4\x81", "U+0101 at byte 3 is not in Windows-1252"},
    {"Snowman", "a\xC3\xA9\xE2\x98\x83", "U+2603 at byte 3 is not in Windows-1252"},
    {"BeyondTheFirstPlane", "a\xC3\xA9\xF0\x9F\x98\x80",
     "U+1F600 at byte 3 is not in Windows-1252"},
    {"ReplacementCharacter", "a\xC3\xA9\xEF\xBF\xBD", "U+FFFD at byte 3 is not in Windows-1252"},
};

class BadUtf8Table : public testing::TestWithParam<TBadUtf8Case> {};

TEST_P(BadUtf8Table, IsAnErrorThatSaysWhatAndWhere) {
    const TBadUtf8Case& Case = GetParam();
    std::string Why;
    EXPECT_EQ(Utf8ToCp1252(Case.Text, Why), std::nullopt);
    EXPECT_EQ(Why, Case.Why);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BadUtf8Table, testing::ValuesIn(BadUtf8Cases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CodePage, TheSharedOutsideCharactersHaveNoByteInEitherForm) {
    for (const char16_t Code : OutsideCp1252) {
        EXPECT_FALSE(UnicodeToCp1252(Code).has_value()) << int(Code);
        std::string Why;
        EXPECT_FALSE(Utf8ToCp1252(Utf8Of(Code), Why).has_value()) << int(Code);
        // The reason must be the missing byte, not malformed UTF-8, which would also give an empty
        // optional.
        EXPECT_NE(Why.find("not in Windows-1252"), std::string::npos) << Why;
    }
}

} // namespace
