// The program heard through a real screen reader: Orca in a private desktop session, its
// speech read from its debug log.
#include "AccessibilitySession.h"
#include "CopiedReport.h"
#include "InstructionLines.h"
#include "OrcaSession.h"
#include "PivoletteSession.h"
#include "ScreenReaderSteps.h"

#include <X11/keysym.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using Utterances = std::vector<std::string>;

std::string Trimmed(const std::string& Text) {
    const auto First = Text.find_first_not_of(' ');
    const auto Last = Text.find_last_not_of(' ');
    return First == std::string::npos ? "" : Text.substr(First, Last - First + 1);
}

// How many utterances hold Text.
long Holding(const Utterances& Said, const std::string& Text) {
    return std::count_if(Said.begin(), Said.end(), [&](const std::string& Utterance) {
        return Utterance.find(Text) != std::string::npos;
    });
}

// Orca says a notification by its role's name, then its text.
constexpr char Notification[] = "notification ";

// The text of the report (its lines, at least) said as a notification.
std::optional<std::string> SpokenReport(const Utterances& Said) {
    for (const std::string& Utterance : Said) {
        if (Utterance.starts_with(Notification) && Utterance.ends_with(ReportClosingLines))
            return Utterance.substr(sizeof Notification - 1);
    }
    return std::nullopt;
}

} // namespace

TEST(Orca, SaysTheInstructionsTheReportTheButtonAndTheCopy) {
    std::unique_ptr<AccessibilitySession> Bus;
    std::unique_ptr<OrcaSession> Orca;
    std::size_t AtStart = 0;
    Desktop Where;
    // Orca hears the keyboard through the accessibility registry, which needs the display:
    // both start on the program's screen, before the program.
    Where.BeforeProgram = [&](const std::string& Display) {
        Bus = std::make_unique<AccessibilitySession>(Display);
        Orca = std::make_unique<OrcaSession>(Display, Bus->BusAddress());
        AtStart = Orca->Said().size();
        return Bus->ProgramEnvironment();
    };
    PivoletteSession S(Where);
    ASSERT_TRUE(Orca);

    // At start: the window by its title and role, then all the instructions, and no more.
    const std::string Instructions = Windows1252ToUtf8(LinesForReaders(InstructionText()));
    EXPECT_TRUE(Orca->WaitUntil(
        AtStart, [&](const Utterances& Said) { return Holding(Said, Instructions) > 0; }))
        << "Orca did not say the instructions; it said:\n"
        << Orca->Quoted(AtStart);
    const Utterances& Started = Orca->Said();
    EXPECT_EQ(Utterances(Started.begin() + static_cast<std::ptrdiff_t>(AtStart), Started.end()),
              (Utterances{"Pivolette frame.", Instructions}));

    // R is echoed as typed, and nothing else is said while the series runs.
    const std::size_t BeforeR = Orca->Said().size();
    S.X().Type(XK_r);
    ASSERT_TRUE(S.WaitForTarget().Red) << "no target after R";
    EXPECT_TRUE(Orca->WaitUntil(
        BeforeR,
        [](const Utterances& Said) { return Said.size() == 1 && Trimmed(Said[0]) == "r"; }))
        << "Orca did not echo R; it said:\n"
        << Orca->Quoted(BeforeR);
    const std::size_t InSeries = Orca->Said().size();
    HitCentres(S, 20);
    ASSERT_TRUE(PollUntil([&] { return PivoletteSession::ShowsReport(S.Look()); }, 10s))
        << "no report after twenty clicks";

    // The report, said once, all 16 lines, with no key pressed; nothing before it.
    std::optional<std::string> Report;
    EXPECT_TRUE(Orca->WaitUntil(InSeries,
                                [&](const Utterances& Said) {
                                    Report = SpokenReport(Said);
                                    return Report.has_value();
                                }))
        << "Orca did not say the report; it said:\n"
        << Orca->Quoted(InSeries);
    const Utterances& AfterSeries = Orca->Said();
    const Utterances SeriesSaid(AfterSeries.begin() + static_cast<std::ptrdiff_t>(InSeries),
                                AfterSeries.end());
    // The next steps go on without it, to say what else was not said.
    const std::string SaidReport = Report.value_or("");
    if (Report) {
        EXPECT_EQ(LineCount(SaidReport), 16) << SaidReport;
        EXPECT_EQ(Holding(SeriesSaid, SaidReport), 1) << "the report is not said once:\n"
                                                      << Orca->Quoted(InSeries);
    }
    EXPECT_EQ(SeriesSaid.size(), 1u)
        << "during the series, Orca said more or less than the report:\n"
        << Orca->Quoted(InSeries);

    // Tab: the key, then the button by its name and role.
    const std::size_t BeforeTab = Orca->Said().size();
    S.X().Type(XK_Tab);
    EXPECT_TRUE(Orca->WaitUntil(BeforeTab,
                                [](const Utterances& Said) {
                                    return Said.size() == 2 && Trimmed(Said[0]) == "tab" &&
                                           Said[1] == "Copier stats push button.";
                                }))
        << "Orca did not say the button; it said:\n"
        << Orca->Quoted(BeforeTab);

    // Enter: the copy made, confirmed by speech alone; the window unchanged.
    const Picture Shown = S.Field();
    S.ClearClipboard();
    const std::size_t BeforeEnter = Orca->Said().size();
    S.X().Type(XK_Return);
    const auto Copy = S.WaitForCopy(10s);
    ASSERT_TRUE(Copy) << "Enter on the button put no text on the clipboard";
    // The key, then the confirmation, which Orca ends with a full stop.
    const std::string Copied = Windows1252ToUtf8(CopiedAnnouncement);
    EXPECT_TRUE(Orca->WaitUntil(BeforeEnter,
                                [&](const Utterances& Said) {
                                    return Said.size() == 2 && Trimmed(Said[0]) == "return" &&
                                           Said[1] == Notification + Copied + ".";
                                }))
        << "Orca did not confirm the copy; it said:\n"
        << Orca->Quoted(BeforeEnter);
    EXPECT_TRUE(S.Field() == Shown) << "the window changed with the copy";

    // What was said is what was copied: lines 1 to 13, then the closing lines.
    if (Report) {
        EXPECT_EQ(Windows1252ToUtf8(Copy->Windows1252), FirstLinesCrLf(SaidReport, 13));
    }
    ExpectCentresCopied(Copy->Windows1252);

    // For whoever reads the test's output: what a user of Orca heard.
    std::cout << "Orca said, from the program's start:\n" << Orca->Quoted(AtStart);
}
