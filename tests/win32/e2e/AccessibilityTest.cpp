#include "CopiedReport.h"
#include "InstructionLines.h"
#include "ScreenReaderSteps.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

TEST(ScreenReader, ReadsTheInstructionsThenTheReportAndPressesTheCopyButtonNothingStaleAfter) {
    WineSession S;
    WineDesktop& Wine = S.Wine();
    // The announcements, as a reader hooked to the window's events gets them.
    const auto Watcher =
        Wine.Start(WineDesktop::HelperPath("accessible-tree"), {"events", "Pivolette", "280000"});
    ASSERT_TRUE(PollUntil([&] { return Watcher->Stderr().find("watching\n") == 0; }, 30s, 20ms))
        << Watcher->State() << ": " << Watcher->Stderr();

    const auto Tree = [&] {
        const WineDesktop::Result R = Wine.Run("accessible-tree", {"tree", "Pivolette"});
        return TReading{R.Status, R.Output};
    };
    const std::string Instructions = Windows1252ToUtf8(LinesForReaders(InstructionText()));
    ExpectStartReading(ReadWhen(Tree, SomethingShown, "no shown text at start"), "client",
                       Instructions);

    // What the window said through its live region, as the watcher read it.
    const auto Spoken = [&] { return LiveAnnouncements(Watcher->Stderr()); };
    const auto SpokenAtLeast = [&](std::size_t Count) {
        return PollUntil([&] { return Spoken().size() >= Count; }, 20s, 50ms);
    };

    // During a series: nothing to read but the window's name.
    S.X().Type(XK_r);
    ASSERT_TRUE(S.WaitForTarget().Red) << "no target after R";
    ReadWhen(Tree, NothingShown, "text still shown during the series");

    ExpectedFigures Expected;
    ASSERT_TRUE(HitCentres(S, 20, &Expected, std::nullopt));
    ASSERT_TRUE(S.ReportShown()) << "no report after twenty clicks";
    // The French name of a push button's action.
    const std::string Report = ExpectReportReading(
        ReadWhen(Tree, ReportAndButtonShown, "the report and the button are not both shown"),
        "Appuyer");
    // Spoken as it appears, all of it, and the first thing said since the start: nothing
    // during the series.
    EXPECT_TRUE(SpokenAtLeast(1)) << "the report was not spoken through a live region; the "
                                     "watcher got:\n"
                                  << Watcher->Stderr();
    EXPECT_EQ(Spoken(), std::vector<std::string>{Report});

    // Pressed through its action, as a reader's user does, the button copies what was read.
    const auto Copy = S.CopyWith([&] {
        const WineDesktop::Result R =
            Wine.Run("accessible-tree", {"press", "Pivolette", "Copier stats"});
        EXPECT_EQ(R.Status, 0) << R.Output;
    });
    ASSERT_TRUE(Copy) << "the button's action put no text on the clipboard";
    std::string Why;
    const auto Figures = ParseCopiedReport(*Copy, Why);
    ASSERT_TRUE(Figures) << Why;
    EXPECT_EQ(Expected.Mismatches(*Figures), "");
    EXPECT_EQ(Windows1252ToUtf8(*Copy), FirstLinesCrLf(Report, 13));
    // The copy confirmed to the reader alone.
    const std::string Copied = Windows1252ToUtf8(CopiedAnnouncement);
    EXPECT_TRUE(SpokenAtLeast(2)) << "the copy was not confirmed through a live region; the "
                                     "watcher got:\n"
                                  << Watcher->Stderr();
    EXPECT_EQ(Spoken(), (std::vector<std::string>{Report, Copied}));

    // A new series leaves nothing of the report to read.
    S.X().Type(XK_a);
    ASSERT_TRUE(S.WaitFor([](const FieldState& F) { return F.Red.has_value(); }, 10s).Red)
        << "no target after A";
    const TAccessibleTree Again =
        ReadWhen(Tree, NothingShown, "the report is still read in the next series");
    EXPECT_EQ(Again.OfRole("text").size(), 2u);
    // Walking the window, a reader does not read the last announcement again.
    const auto Status = Again.OfRole("status");
    ASSERT_EQ(Status.size(), 1u);
    EXPECT_FALSE(Status[0].Shown());
    EXPECT_EQ(Status[0].Name, Copied);

    ExpectAnnouncedSeries([&] { return Watcher->Stderr(); }, Instructions, Report);
    // Nothing more was said for the new series.
    EXPECT_EQ(Spoken(), (std::vector<std::string>{Report, Copied}));
    Watcher->Stop();
}
