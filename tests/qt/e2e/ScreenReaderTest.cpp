#include "CopiedReport.h"
#include "InstructionLines.h"
#include "PivoletteSession.h"
#include "ScreenReaderSteps.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

// Debian's AT-SPI bindings belong to Debian's own Python, whatever else is on PATH.
constexpr char DebianPython[] = "/usr/bin/python3";

// A private D-Bus session, as a desktop session has, with its accessibility bus started as
// at login; gone with this object.
class AccessibilitySession {
public:
    AccessibilitySession() {
        const auto RunSession = FindProgram("dbus-run-session");
        if (!RunSession)
            throw std::runtime_error("dbus-run-session is not installed");
        Session = std::make_unique<ChildProcess>(
            *RunSession,
            std::vector<std::string>{"--", "/bin/sh", "-c",
                                     "echo \"bus=$DBUS_SESSION_BUS_ADDRESS\" >&2; exec sleep 3600"},
            ChildProcess::Environment({}, {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY"}));
        if (!PollUntil(
                [&] {
                    // The bus daemon may have warned before.
                    const std::string Err = Session->Stderr();
                    const auto Start = Err.find("bus=");
                    const auto End = Err.find('\n', Start);
                    if (Start == std::string::npos || End == std::string::npos)
                        return !Session->Running();
                    Address = Err.substr(Start + 4, End - Start - 4);
                    return true;
                },
                20s, 10ms) ||
            Address.empty())
            throw std::runtime_error("no D-Bus session: " + Session->State() + " " +
                                     Session->Stderr());
        const TReading Ready = Read({"bus"});
        if (Ready.Status != 0 || Ready.Output.find("ready") == std::string::npos)
            throw std::runtime_error("the accessibility bus did not start: " + Ready.Output);
    }

    // The reader (tests/qt/e2e/accessible-tree.py), started.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& Arguments) const {
        std::vector<std::string> Line{PIVOLETTE_ACCESSIBLE_TREE};
        Line.insert(Line.end(), Arguments.begin(), Arguments.end());
        return std::make_unique<ChildProcess>(
            DebianPython, Line, ChildProcess::Environment({{"DBUS_SESSION_BUS_ADDRESS", Address}}));
    }
    // The reader run to its end, bounded.
    TReading Read(const std::vector<std::string>& Arguments) const {
        const auto Reader = Start(Arguments);
        const auto Exit = Reader->WaitExit(60s);
        if (!Exit)
            throw std::runtime_error("the AT-SPI reader did not end: " + Reader->Stderr());
        return {Exit->Signalled ? -1 : Exit->Status, Reader->Stderr()};
    }

    // What the program needs to be read: the session, and its accessibility always on.
    ChildProcess::Env ProgramEnvironment() const {
        return {{"DBUS_SESSION_BUS_ADDRESS", Address}, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
    }

private:
    std::unique_ptr<ChildProcess> Session;
    std::string Address;
};

} // namespace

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
    std::string Why;
    const auto Figures = ParseCopiedReport(Copy->Windows1252, Why);
    ASSERT_TRUE(Figures) << Why;
    ExpectedFigures Expected;
    for (int I = 0; I < 20; ++I)
        Expected.Add(0, 0);
    EXPECT_EQ(Expected.Mismatches(*Figures), "");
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
