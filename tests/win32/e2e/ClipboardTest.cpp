#include "CopiedReport.h"
#include "WindowCases.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

// Another Windows program holds the clipboard open: the click shows the French error in a
// box titled like the program, the clipboard keeps what it held, and once the other program
// lets go a second click copies.
TEST(Clipboard, HeldByAnotherProgramTheCopyFailsWithTheFrenchMessageAndASecondClickCopies) {
    WineSession S;
    S.X().Type(XK_r);
    ASSERT_TRUE(HitCentres(S, 20));
    ASSERT_TRUE(S.ReportShown());
    // Left of the button, which shows its focus once clicked.
    const Box ReportText{0, 0, PivoletteSession::CopyButton.Left - 2, WineSession::FieldSize - 1};
    const Picture ReportField = S.FieldArea(ReportText);

    const std::string Old = "Texte d'avant";
    auto Holder = S.Wine().Start(WineDesktop::HelperPath("clipboard-holder"), {"hold", Old});
    ASSERT_TRUE(PollUntil(
                    [&] {
                        return Holder->Stderr().find("held") != std::string::npos ||
                               !Holder->Running();
                    },
                    60s) &&
                Holder->Running())
        << "the holder did not get the clipboard (" << Holder->State() << ")";

    S.ClickCopyButton();
    ASSERT_TRUE(PollUntil([&] { return !S.MessageBoxes().empty(); }, 15s)) << "no message box";
    EXPECT_EQ(S.Wine().MessageBoxText("Pivolette"),
              std::optional<std::string>(ClipboardCannotOpenShown));
    EXPECT_EQ(S.MessageBoxes().size(), 1u);

    // Closed as a user would; the report stays on screen.
    S.X().Focus(S.MessageBoxes().front());
    S.X().Type(XK_Return);
    ASSERT_TRUE(PollUntil([&] { return S.MessageBoxes().empty(); }, 10s))
        << "the message box does not close";
    S.X().Focus(S.MainWindow());
    ASSERT_TRUE(S.ReportShown());
    // Repainted where the box lay.
    EXPECT_TRUE(PollUntil([&] { return S.FieldArea(ReportText) == ReportField; }, 5s))
        << "the report changed";

    EXPECT_EQ(S.Wine().Run("clipboard-holder", {"release"}).Status, 0);
    const auto End = Holder->WaitExit(30s);
    ASSERT_TRUE(End);
    EXPECT_EQ(End->Status, 0);
    EXPECT_EQ(S.Wine().WindowsClipboardText(), std::optional<std::string>(Old))
        << "the failed copy changed the clipboard";

    const auto Copy = S.CopyWithButton();
    ASSERT_TRUE(Copy) << "the second click copied nothing; the clipboard holds "
                      << S.Wine().WindowsClipboardText().value_or("no text");
    std::string Why;
    EXPECT_TRUE(ParseCopiedReport(*Copy, Why)) << Why;
    EXPECT_TRUE(S.MessageBoxes().empty());
}
