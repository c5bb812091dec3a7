#include "CopiedReport.h"
#include "ScreenReaderSteps.h"
#include "WindowCases.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

// Another Windows program holds the clipboard open: the click shows the French error in a
// box titled like the program, the clipboard keeps what it held, and once the other program
// lets go a second click copies. Only the copy made is confirmed to a screen reader.
TEST(Clipboard, HeldByAnotherProgramTheCopyFailsWithTheFrenchMessageAndASecondClickCopies) {
    WineSession S;
    const auto Watcher = S.Wine().Start(WineDesktop::HelperPath("accessible-tree"),
                                        {"events", "Pivolette", "280000"});
    ASSERT_TRUE(PollUntil([&] { return Watcher->Stderr().find("watching\n") == 0; }, 30s, 20ms))
        << Watcher->State() << ": " << Watcher->Stderr();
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

    // Said: the report, then one confirmation, for the second click.
    EXPECT_TRUE(
        PollUntil([&] { return LiveAnnouncements(Watcher->Stderr()).size() >= 2; }, 20s, 50ms))
        << "the watcher got:\n"
        << Watcher->Stderr();
    const std::vector<std::string> Spoken = LiveAnnouncements(Watcher->Stderr());
    ASSERT_EQ(Spoken.size(), 2u) << Watcher->Stderr();
    EXPECT_EQ(FirstLinesCrLf(Spoken[0], 13), Windows1252ToUtf8(*Copy));
    EXPECT_TRUE(Spoken[0].ends_with(ReportClosingLines)) << Spoken[0];
    EXPECT_EQ(Spoken[1], Windows1252ToUtf8(CopiedAnnouncement));
    Watcher->Stop();
}
