#include "AccessibilitySession.h"
#include "CopiedReport.h"
#include "InstructionLines.h"
#include "PivoletteSession.h"
#include "ScreenReaderSteps.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

TEST(ScreenReader, ReadsTheInstructionsThenTheReportAndPressesTheCopyButton) {
    const AccessibilitySession Bus;
    Desktop Where;
    Where.Environment = Bus.ProgramEnvironment();
    PivoletteSession S(Where);

    const auto Tree = [&] { return Bus.Read({"tree", "Pivolette"}); };
    const std::string Instructions = Windows1252ToUtf8(LinesForReaders(InstructionText()));
    ExpectStartReading(
        ReadWhen(Tree, SomethingShown, "the application, its window or a shown text is not there"),
        "frame", Instructions);

    // The announcements from now on, as a reader listening to the window's events gets them.
    const auto Watcher = Bus.Start({"events", "Pivolette", "120000"});
    ASSERT_TRUE(PollUntil([&] { return Watcher->Stderr().find("watching\n") != std::string::npos; },
                          30s, 20ms))
        << Watcher->State() << ": " << Watcher->Stderr();

    // During a series: nothing to read but the window's name.
    S.X().Type(XK_r);
    ASSERT_TRUE(S.WaitForTarget().Red) << "no target after R";
    ReadWhen(Tree, NothingShown, "text still shown during the series");

    HitCentres(S, 20);
    ASSERT_TRUE(PollUntil([&] { return PivoletteSession::ShowsReport(S.Look()); }, 10s))
        << "no report after twenty clicks";
    // Qt's name for a push button's action.
    const std::string Report = ExpectReportReading(
        ReadWhen(Tree, ReportAndButtonShown, "the report and the button are not both shown"),
        "Press");

    // Pressed through its action interface, the button copies what was read.
    S.ClearClipboard();
    const auto Pressed = Bus.Read({"press", "Pivolette", "Copier stats"});
    EXPECT_EQ(Pressed.Status, 0) << Pressed.Output;
    const auto Copy = S.WaitForCopy(10s);
    ASSERT_TRUE(Copy) << "the button's action put no text on the clipboard";
    ExpectCentresCopied(Copy->Windows1252);
    EXPECT_EQ(Windows1252ToUtf8(Copy->Windows1252), FirstLinesCrLf(Report, 13));

    // A new series leaves nothing of the report to read.
    S.X().Type(XK_a);
    ASSERT_TRUE(S.WaitForTarget().Red) << "no target after A";
    ReadWhen(Tree, NothingShown, "the report is still read in the next series");

    ExpectAnnouncedSeries([&] { return Watcher->Stderr(); }, Instructions, Report);

    // Its report is read in its turn, not the first one again: pressed off the centres, it
    // differs from the first in its precision.
    ExpectedFigures Second;
    std::optional<Target> Clicked;
    for (int I = 0; I < 20; ++I) {
        FieldState Now = S.Settle(Clicked);
        if (!Now.Red)
            Now = S.WaitFor([](const FieldState& F) { return F.Red.has_value(); });
        ASSERT_TRUE(Now.Red) << "no target for click " << I + 1 << " of the second series";
        Clicked = Now.Red;
        const auto [PX, PY] = PivoletteSession::PressPoint(*Now.Red, 6, 0);
        S.Click(PX, PY);
        Second.Add(6, 0);
    }
    ASSERT_TRUE(PollUntil([&] { return PivoletteSession::ShowsReport(S.Look()); }, 10s))
        << "no report after the second series";
    const auto SecondShown = [&](const TAccessibleTree& T) {
        return ReportAndButtonShown(T) && T.ShownNames()[0] != Report;
    };
    const std::string SecondReport = ExpectReportReading(
        ReadWhen(Tree, SecondShown, "the second series' report is not read"), "Press");
    EXPECT_NE(SecondReport, Report);
    S.ClearClipboard();
    const auto PressedAgain = Bus.Read({"press", "Pivolette", "Copier stats"});
    EXPECT_EQ(PressedAgain.Status, 0) << PressedAgain.Output;
    const auto SecondCopy = S.WaitForCopy(10s);
    ASSERT_TRUE(SecondCopy) << "the button's action put no text on the clipboard";
    std::string Why;
    const auto SecondFigures = ParseCopiedReport(SecondCopy->Windows1252, Why);
    ASSERT_TRUE(SecondFigures) << Why;
    EXPECT_EQ(Second.Mismatches(*SecondFigures), "");
    EXPECT_EQ(Windows1252ToUtf8(SecondCopy->Windows1252), FirstLinesCrLf(SecondReport, 13));
    // And announced by its own name once the first was hidden.
    EXPECT_TRUE(PollUntil(
        [&] {
            return InOrder(EventLines(Watcher->Stderr()),
                           {"hide\t2\t" + Report, "name\t2\t" + SecondReport});
        },
        20s, 50ms))
        << "the events were:\n"
        << Watcher->Stderr();
    Watcher->Stop();
}
