#include "platform/LabelText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct TCaptionCase {
    std::string_view Caption;
    std::vector<std::string_view> Lines;
};

// A line feed is no line break: the captions break on carriage returns only, and the
// bytes between them stay as they are (Windows-1252, 0xE9 for é).
const TCaptionCase CaptionCases[] = {
    {"", {""}},
    {"Appuyez sur R", {"Appuyez sur R"}},
    {"a\rb", {"a", "b"}},
    {"a\r", {"a", ""}},
    {"\ra", {"", "a"}},
    {"a\r\rb", {"a", "", "b"}},
    {"\r", {"", ""}},
    {"a\r\nb", {"a", "\nb"}},
    {"Pr\xE9" "cision\rVitesse", {"Pr\xE9" "cision", "Vitesse"}},
};

TEST(LabelText, CaptionsBreakAtEachCarriageReturn) {
    for (const TCaptionCase& Case : CaptionCases) {
        EXPECT_EQ(CaptionLines(Case.Caption), Case.Lines) << '"' << Case.Caption << '"';
    }
}

TEST(LabelText, ALabelIsAsHighAsItsLinesAndAnEmptyOneIsOneLineHigh) {
    EXPECT_EQ(LabelHeight(0, 13), 13);
    EXPECT_EQ(LabelHeight(1, 13), 13);
    EXPECT_EQ(LabelHeight(16, 13), 208);
    EXPECT_EQ(LabelHeight(CaptionLines("a\rb\rc").size(), 20), 60);
}

} // namespace
