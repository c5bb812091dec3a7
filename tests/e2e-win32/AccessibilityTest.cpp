#include "CopiedReport.h"
#include "InstructionLines.h"
#include "ScreenReaderSteps.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

// The lines the event watcher wrote: EVENT TAB CHILD TAB NAME.
std::vector<std::string> EventLines(const ChildProcess& Watcher) {
    std::vector<std::string> Lines;
    std::istringstream In(Watcher.Stderr());
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line != "watching") {
            Lines.push_back(UnescapeAccessible(Line));
        }
    }
    return Lines;
}

// Whether Wanted appear in Lines in this order, others allowed between them.
bool InOrder(const std::vector<std::string>& Lines, const std::vector<std::string>& Wanted) {
    std::size_t Next = 0;
    for (const std::string& Line : Lines) {
        if (Next < Wanted.size() && Line == Wanted[Next]) {
            ++Next;
        }
    }
    return Next == Wanted.size();
}

std::string Joined(const std::vector<std::string>& Lines) {
    std::string Out;
    for (const std::string& Line : Lines) {
        Out += Line + "\n";
    }
    return Out;
}

} // namespace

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

    // A new series leaves nothing of the report to read.
    S.X().Type(XK_a);
    ASSERT_TRUE(S.WaitFor([](const FieldState& F) { return F.Red.has_value(); }, 10s).Red)
        << "no target after A";
    const TAccessibleTree Again =
        ReadWhen(Tree, NothingShown, "the report is still read in the next series");
    EXPECT_EQ(Again.OfRole("text").size(), 2u);

    // Announced as it happened: the instructions hidden, the report named and shown, then
    // hidden by the next series. The name and the show may come in either order: the
    // system queues a reader's events for it.
    const auto Announced = [&] {
        const auto Lines = EventLines(*Watcher);
        const std::string Hidden = "hide\t1\t" + Instructions;
        const std::string Gone = "hide\t2\t" + Report;
        return InOrder(Lines, {Hidden, "name\t2\t" + Report, Gone}) &&
               InOrder(Lines, {Hidden, "show\t2\t" + Report, Gone});
    };
    EXPECT_TRUE(PollUntil(Announced, 20s, 50ms)) << "the events were:\n"
                                                 << Joined(EventLines(*Watcher));
    Watcher->Stop();
}
