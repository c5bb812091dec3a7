#include "CopiedReport.h"
#include "SeriesTiming.h"
#include "WineDesktop.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// The last press far beyond its target.
std::vector<Offset> FifteenHits() {
    auto Plan = SixteenHits;
    Plan[19] = {-40, 3};
    return Plan;
}

struct SeriesCase {
    const char* Name;
    unsigned long StartKey;
    bool Anticipation;
};
void PrintTo(const SeriesCase& C, std::ostream* Out) {
    *Out << C.Name;
}

// How long after the previous release each release comes: made to differ, as the figures
// are checked against the intervals measured here.
std::chrono::milliseconds Pace(std::size_t Click) {
    return std::chrono::milliseconds(40 + 9 * ((Click * 7) % 20));
}

// The copied text with CR LF turned into LF, in UTF-8: what X11 readers get from Wine.
std::string AsX11Reads(const std::string& Windows1252) {
    std::string Lf;
    for (std::size_t I = 0; I < Windows1252.size(); ++I)
        if (!(Windows1252[I] == '\r' && I + 1 < Windows1252.size() && Windows1252[I + 1] == '\n'))
            Lf += Windows1252[I];
    return Windows1252ToUtf8(Lf);
}
} // namespace

class FullSeries : public testing::TestWithParam<SeriesCase> {};

TEST_P(FullSeries, EveryReleaseMovesTheTargetAndTheCopiedReportGivesTheFiguresOfTheClicks) {
    const SeriesCase& Case = GetParam();
    WineSession S;

    // The first key a program gets is slow to come through; a person has typed before.
    S.X().Type(XK_x);
    ASSERT_TRUE(S.Responsive());
    const bool Shifted = S.X().NeedsShift(Case.StartKey);
    if (Shifted)
        S.X().Key(XK_Shift_L, true);
    // Each moment the program stamps lies between our sending the input and our first
    // seeing its effect: the reported intervals lie between the bounds those give.
    std::vector<Clock::time_point> Sent{Clock::now()}, Seen;
    S.X().Key(Case.StartKey, true);
    S.X().Sync();
    S.X().Key(Case.StartKey, false);
    if (Shifted)
        S.X().Key(XK_Shift_L, false);
    Clock::time_point Previous = Clock::now();

    FieldState Now;
    ASSERT_TRUE(PollUntil([&] { return (Now = S.Look()).Red.has_value(); }, 10s))
        << "no target after the start key";
    Seen.push_back(Clock::now());
    Now = S.Settle();

    const std::vector<Offset> Presses = FifteenHits();
    ExpectedFigures Expected;
    for (std::size_t I = 0; I < 20; ++I) {
        const int Shown = static_cast<int>(I) + 1;
        ASSERT_TRUE(Now.Red) << "no red target for target " << Shown;
        EXPECT_EQ(Now.RedRegions, 1) << "target " << Shown;
        EXPECT_LE(Now.Red->Fill.Width(), 41);
        EXPECT_LE(Now.Red->Fill.Height(), 41);
        if (!Case.Anticipation || Shown == 20) {
            EXPECT_FALSE(Now.Blue) << "a blue target is shown with target " << Shown;
        } else {
            EXPECT_TRUE(Now.Blue) << "no blue following target with target " << Shown;
        }

        const Target Current = *Now.Red;
        const Box Around{Current.X - 21, Current.Y - 21, Current.X + 21, Current.Y + 21};
        const Picture Before = S.FieldArea(Around);
        const auto Plan = Presses[I];
        const auto [PX, PY] = PivoletteSession::PressPoint(Current, Plan.Dx, Plan.Dy);
        S.MoveTo(PX, PY);
        S.X().Button(1, true);
        std::this_thread::sleep_until(Previous + Pace(I));
        Sent.push_back(Clock::now());
        S.X().Button(1, false);
        S.X().Sync();
        Previous = Clock::now();
        Seen.push_back(S.WaitForChange(Around, Before));
        Expected.Add(Plan.Dx, Plan.Dy);
        if (Shown == 20)
            break;
        Now = S.Settle(Current);
    }

    ASSERT_TRUE(S.ReportShown()) << "no report after twenty clicks";

    std::string XSide;
    const auto Copy = S.CopyWithButton(&XSide);
    ASSERT_TRUE(Copy) << "the copy button put no text on the clipboard";
    std::string Why;
    const auto Report = ParseCopiedReport(*Copy, Why);
    ASSERT_TRUE(Report) << Why << "\n" << Windows1252ToUtf8(*Copy);
    EXPECT_EQ(Expected.Mismatches(*Report), "");
    EXPECT_EQ(XSide, AsX11Reads(*Copy)) << "X11 readers get the text with LF line breaks";

    std::string Summary;
    EXPECT_EQ(TimingMismatches(Sent, Seen, *Report, Expected.Hits, Summary), "");
    std::cout << Summary;
}

INSTANTIATE_TEST_SUITE_P(Modes, FullSeries,
                         testing::Values(SeriesCase{"ReflexStartedWithCapitalR", XK_R, false},
                                         SeriesCase{"AnticipationStartedWithSmallA", XK_a, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });
