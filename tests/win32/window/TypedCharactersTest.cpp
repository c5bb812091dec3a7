/*
 * Checks the Windows-1252 conversions in both directions, then the same characters sent as WM_CHAR
 * messages to the window's key handler, and last how Tab and typed keys move the focus between
 * form and button. The typing tests replace OnKeyPress with a recorder, so they see exactly the
 * bytes the window passes on.
 */
#include "Fixture.h"

#include "tests/shared/Cp1252Cases.h"

#include <string>
#include <vector>

namespace {

class Win32TypedTest : public Win32WindowTest, public testing::WithParamInterface<TCodeCase> {};

} // namespace

TEST_P(Win32TypedTest, BytesAndCharactersMapBothWays) {
    const TCodeCase Case = GetParam();
    EXPECT_EQ(FromCp1252(std::string(1, static_cast<char>(Case.Byte))),
              std::wstring(1, static_cast<wchar_t>(Case.Unicode)));
    char Back = 0;
    ASSERT_TRUE(ToCp1252(static_cast<wchar_t>(Case.Unicode), Back));
    // Where char is signed, byte 0x80 would compare as -128; the cast brings it back to 128.
    EXPECT_EQ(static_cast<unsigned char>(Back), Case.Byte);
}

TEST_P(Win32TypedTest, ATypedCharacterReachesTheHandlerAsItsByte) {
    const TCodeCase Case = GetParam();
    std::vector<unsigned char> Typed;
    Window->OnKeyPress = [&Typed](TObject*, char& Key) {
        Typed.push_back(static_cast<unsigned char>(Key));
    };
    Post(Form(), WM_CHAR, Case.Unicode, 1);
    // Comparing the whole vector also proves that the handler ran exactly once.
    EXPECT_EQ(Typed, std::vector<unsigned char>{Case.Byte});
}

INSTANTIATE_TEST_SUITE_P(CodePage, Win32TypedTest, testing::ValuesIn(Cp1252Cases));

TEST_F(Win32WindowTest, CharactersOutsideTheCodePageAreNotTyped) {
    std::vector<unsigned char> Typed;
    Window->OnKeyPress = [&Typed](TObject*, char& Key) {
        Typed.push_back(static_cast<unsigned char>(Key));
    };
    for (const char16_t Code : OutsideCp1252) {
        char Byte = 0;
        EXPECT_FALSE(ToCp1252(static_cast<wchar_t>(Code), Byte)) << int(Code);
        Post(Form(), WM_CHAR, Code, 1);
    }
    // One recorder serves the whole loop, so a single character let through fails the test.
    EXPECT_TRUE(Typed.empty());
}

TEST_F(Win32WindowTest, TabReachesTheCopyButtonOnlyWhileItIsShown) {
    Post(Form(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_NE(GetFocus(), Button());

    // Playing a full series brings up the report and with it the button, which makes it a tab stop
    // that can be reached.
    PlayWorkedExample();
    Post(Form(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(GetFocus(), Button());

    // Hidden by the next series, the button gives the keys back to the window.
    Type('a', Button());
    EXPECT_TRUE(Window->Running);
    EXPECT_EQ(GetFocus(), Form());
}
