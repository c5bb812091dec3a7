#pragma once

// A whole series played as a person would, through the session of either desktop build (the
// Linux program's PivoletteSession, the Windows program's WineSession), and the report it
// gives judged against the presses made and the moments seen.

#include "CopiedReport.h"
#include "Field.h"
#include "PivoletteSession.h"
#include "SeriesTiming.h"

#include <X11/keysym.h>
#include <chrono>
#include <gtest/gtest.h>
#include <iostream>
#include <thread>
#include <vector>

// The two ways to start a series, each typed as a person would, Shift included where needed.
struct SeriesMode {
    const char* Name;
    unsigned long StartKey;
    bool Anticipation;
};
inline const std::vector<SeriesMode> SeriesModes = {
    {"ReflexStartedWithCapitalR", XK_R, false},
    {"AnticipationStartedWithSmallA", XK_a, true},
};
inline void PrintTo(const SeriesMode& M, std::ostream* Out) {
    *Out << M.Name;
}

struct SeriesPlan {
    SeriesMode Mode;
    std::vector<Offset> Presses; // twenty, from the centre of each target
    // The pace of the simulated person: release I comes PaceBase + PaceStep * ((I * 7) % 20)
    // after the previous release (or the key that started the series). The figures the
    // program reports are checked against these intervals as measured here, so they differ.
    std::chrono::milliseconds PaceBase, PaceStep;
    std::chrono::milliseconds FirstTargetWithin;
    // Each red target is a whole disc, and after a release the red target is where the whole
    // blue one was.
    bool ChecksDiscs;
};

// The moments and the figures of a series as played: see TimingMismatches for the moments.
struct PlayedSeries {
    std::vector<std::chrono::steady_clock::time_point> Sent, Seen;
    ExpectedFigures Expected;
};

// Plays Plan's series from a field that shows no target; the report is then on its way.
template <class Session> void PlaySeries(Session& S, const SeriesPlan& Plan, PlayedSeries& Played) {
    using Clock = std::chrono::steady_clock;
    ASSERT_EQ(Plan.Presses.size(), 20u);
    // The toolkit sets up its keyboard input on the first key the program ever gets, which
    // delays that key by several milliseconds; a person has usually typed before, and the
    // timing checked here is the program's, so the series does not start with that key.
    S.X().Type(XK_x);
    ASSERT_TRUE(S.Responsive());
    const unsigned long Key = Plan.Mode.StartKey;
    const bool Shifted = S.X().NeedsShift(Key);
    if (Shifted)
        S.X().Key(XK_Shift_L, true);
    // The program stamps each moment somewhere between our sending the input and our first
    // seeing its effect on the screen: every interval it reports lies between the bounds
    // those moments give, however late a busy machine makes it, and close to them when the
    // machine is quiet.
    Played.Sent = {Clock::now()};
    Played.Seen.clear();
    S.X().Key(Key, true);
    S.X().Sync();
    S.X().Key(Key, false);
    if (Shifted)
        S.X().Key(XK_Shift_L, false);
    Clock::time_point Previous = Clock::now();

    FieldState Now;
    ASSERT_TRUE(PollUntil([&] { return (Now = S.Look()).Red.has_value(); }, Plan.FirstTargetWithin))
        << "no target after the start key";
    Played.Seen.push_back(Clock::now());
    // Once fully drawn, and the program done with the key: the reads that follow no longer
    // compete with it for the processor.
    ASSERT_TRUE(S.Responsive());
    Now = S.Settle();

    for (std::size_t I = 0; I < 20; ++I) {
        const int Shown = static_cast<int>(I) + 1;
        ASSERT_TRUE(Now.Red) << "no red target for target " << Shown;
        EXPECT_EQ(Now.RedRegions, 1) << "target " << Shown;
        EXPECT_LE(Now.Red->Fill.Width(), 41);
        EXPECT_LE(Now.Red->Fill.Height(), 41);
        if (Plan.ChecksDiscs) {
            EXPECT_GT(Now.Red->Pixels, 900) << "target " << Shown << " is not a whole disc";
        }
        if (!Plan.Mode.Anticipation || Shown == 20) {
            EXPECT_FALSE(Now.Blue) << "a blue target is shown with target " << Shown;
        } else {
            EXPECT_TRUE(Now.Blue) << "no blue following target with target " << Shown;
        }

        const Target Current = *Now.Red;
        const Box Around{Current.X - 21, Current.Y - 21, Current.X + 21, Current.Y + 21};
        const Picture Before = S.FieldArea(Around);
        const Offset Press = Plan.Presses[I];
        const auto [PX, PY] = PivoletteSession::PressPoint(Current, Press.Dx, Press.Dy);
        S.MoveTo(PX, PY);
        S.X().Button(1, true);
        std::this_thread::sleep_until(Previous + Plan.PaceBase +
                                      Plan.PaceStep * static_cast<int>((I * 7) % 20));
        Played.Sent.push_back(Clock::now());
        S.X().Button(1, false);
        S.X().Sync();
        Previous = Clock::now();
        Played.Seen.push_back(S.WaitForChange(Around, Before));
        Played.Expected.Add(Press.Dx, Press.Dy);

        if (Shown == 20)
            break;
        const auto Following = Now.Blue;
        Now = S.Settle(Current);
        ASSERT_TRUE(Now.Red) << "no target after release " << Shown;
        // A new target may land where the old one was; noted, as it is rare.
        if (*Now.Red == Current)
            testing::Test::RecordProperty("SameSpot", Shown);
        // The blue target was the next one, unless the red one hid part of it: a blue disc
        // clipped by even a column reads a centre off by one, so only a whole one counts.
        if (Plan.ChecksDiscs && Following && Following->Fill.Width() == Current.Fill.Width() &&
            Following->Fill.Height() == Current.Fill.Height() &&
            Following->Pixels == Current.Pixels) {
            EXPECT_EQ(*Now.Red, *Following)
                << "the red target did not move to where the blue one was";
        }
    }
}

// The copied report of a played series gives the figures of its presses, and times and a
// rate within the bounds of the moments seen.
inline void ExpectSeriesReported(const PlayedSeries& Played, const CopiedReport& Report) {
    EXPECT_EQ(Played.Expected.Mismatches(Report), "");
    std::string Summary;
    EXPECT_EQ(TimingMismatches(Played.Sent, Played.Seen, Report, Played.Expected.Hits, Summary),
              "");
    std::cout << Summary;
}
