/*
 * Drives a series with keys, presses, releases and a fake clock, and checks the samples it stores,
 * what it asks of its window and the report it ends with. The recording window supplies the time
 * and the target centres and logs the calls it receives in order. Centres are queued before the
 * key that starts a series, since that key already draws two of them. Each release during a series
 * then stores one sample and makes the next target current, until the twentieth ends the series.
 */
#include "core/Series.h"
#include "core/SeriesWindow.h"
#include "support/Clock.h"
#include "tests/PrintCase.h"
#include "tests/shared/ExpectedScore.h"
#include "tests/shared/FakeSources.h"
#include "tests/shared/KeyCases.h"
#include "tests/shared/MouseCases.h"
#include "tests/shared/TypedKeySeries.h"
#include "tests/shared/WindowCases.h"
#include "tests/shared/WorkedExample.h"
#include "tests/shared/WorkedExampleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ::PrintTo;

// The window a series runs in, with the shared fake clock and random sequence, noting
// what the series asks of it. An erase or a draw is noted with the current and the
// following target as they stand when it is asked for.
class TRecordingWindow final : public TSeriesWindow {
public:
    TFakeClock Clock;
    // A centre takes two values from this queue, x and y. Once the queue is empty a new target
    // comes out at 25,25, which two of the event cases expect as their last current target.
    TQueuedRandom Draws;
    char Separator = '.';
    // Filled in by the fixture's SetUp, because the window is built before its series. It must be
    // set before an erase or a draw is noted, as Targets reads through it without a check.
    const TSeries* Series = nullptr;
    std::vector<std::string> Log;
    Text Report; // the report label's text
    std::vector<Text> Copies;

    std::uint32_t ClockMs() override { return ::ClockMs(Clock); }
    std::int32_t Random(std::int32_t Range) override { return Draws.Next(Range); }
    char DecimalSeparator() override { return Separator; }
    void CopyToClipboard(const Text& Copy) override { Copies.push_back(Copy); }
    void EraseTargets() override { Log.push_back("erase " + Targets()); }
    void DrawTargets() override { Log.push_back("draw " + Targets()); }
    void PresentSurface() override { Log.push_back("present"); }
    void HideControls() override { Log.push_back("hide"); }
    void ShowReport(const Text& Shown) override {
        Report = Shown;
        Log.push_back("report");
    }
    Text ReportText() const override { return Report; }

private:
    // Gives the current target, a space, then the following one, as in "100,150 200,250". The text
    // is built at the moment of the call, so a log entry keeps the old places after the series
    // moves on.
    std::string Targets() const {
        return std::to_string(Series->CurX) + "," + std::to_string(Series->CurY) + " " +
               std::to_string(Series->NextX) + "," + std::to_string(Series->NextY);
    }
};

class SeriesTest : public testing::Test {
protected:
    void SetUp() override { Window.Series = &Series; }

    // KeyPress may change the character it is given, so the local copy is returned afterwards to
    // show what the series handed back: 'q' typed outside a series returns 'Q'.
    char Type(char Key) {
        Series.KeyPress(Key);
        return Key;
    }
    void Press(TPoint At) { Series.MouseDown(At.X, At.Y); }
    void Release(TPoint At) { Series.MouseUp(At.X, At.Y); }
    // Stats is null once a series has ended, and that counts as 0 here. A test that must tell no
    // series from an empty one looks at Stats itself.
    std::size_t Samples() const { return Series.Stats ? Series.Stats->size() : 0; }
    std::size_t Noted(const std::string& Entry) const {
        return static_cast<std::size_t>(std::count(Window.Log.begin(), Window.Log.end(), Entry));
    }

    // The worked example, typed and clicked straight into the series.
    void PlayWorkedExample(char ModeKey) {
        ::PlayWorkedExample(
            Window.Draws, Window.Clock, ModeKey, [this](char Key) { Type(Key); },
            [this](TPoint At) { Press(At); }, [this](TPoint At) { Release(At); });
    }

    // The window is declared before the series, which takes a reference to it on construction;
    // members are built in this order and destroyed in reverse.
    TRecordingWindow Window;
    TSeries Series{Window};
};

// Keys: the character the keyboard made of each row's key, when the window is given one.
class TypedKeySeriesTest : public SeriesTest, public testing::WithParamInterface<TTypedKeyCase> {};

TEST_P(TypedKeySeriesTest, OnlyRAndAInEitherCaseStartASeries) {
    const TTypedKeyCase& Case = GetParam();
    Window.Draws.QueueCentres({{100, 100}, {200, 200}});
    // A row without a character sends nothing to the series, but the state is still checked below.
    if (Case.Typed) {
        const char HandedBack = Type(Case.Translated);
        if (Case.Starts) {
            EXPECT_EQ(HandedBack, Case.Mode == tmReflex ? 'R' : 'A');
        }
    }
    ExpectTypedKeySeries(Series, Case);
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedKeySeriesTest, testing::ValuesIn(TypedKeyCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TUpperCaseCase {
    const char* Name;
    char Typed;
    char HandedBack;
};

class UpperCaseTest : public SeriesTest, public testing::WithParamInterface<TUpperCaseCase> {};

TEST_P(UpperCaseTest, OutsideASeriesOnlyAsciiLettersAreHandedBackUpperCased) {
    EXPECT_EQ(Type(GetParam().Typed), GetParam().HandedBack);
    EXPECT_FALSE(Series.Running);
}

// The backquote (0x60) and the opening brace (0x7B) lie just outside 'a' to 'z' and catch a range
// that is one too wide. The two bytes above 0x7F must come back unchanged, whatever case a locale
// would give them.
INSTANTIATE_TEST_SUITE_P(
    Keys, UpperCaseTest,
    testing::Values(TUpperCaseCase{"LowerQ", 'q', 'Q'}, TUpperCaseCase{"LowerZ", 'z', 'Z'},
                    TUpperCaseCase{"Backquote", '`', '`'}, TUpperCaseCase{"OpeningBrace", '{', '{'},
                    TUpperCaseCase{"Digit", '1', '1'}, TUpperCaseCase{"AAcute", '\xE1', '\xE1'},
                    TUpperCaseCase{"Euro", '\x80', '\x80'}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SeriesTest, KeysDuringASeriesAreLeftAsTheyAreAndChangeNothing) {
    Window.Draws.QueueCentres({{100, 100}, {200, 200}, {300, 300}});
    Type('r');
    // The log is copied after the starting key, so the comparison below covers only what the later
    // keys caused.
    const std::vector<std::string> Before = Window.Log;
    for (const char Key : KeysDuringASeries) {
        EXPECT_EQ(Type(Key), Key);
    }
    EXPECT_EQ(Series.Mode, tmReflex);
    EXPECT_EQ(Series.CurX, 100);
    EXPECT_EQ(Series.NextX, 200);
    // Three centres queue six values and the starting key takes four for its two targets, which
    // leaves two.
    EXPECT_EQ(Window.Draws.Values.size(), 2U) << "a key drew a target";
    EXPECT_EQ(Window.Log, Before);
    EXPECT_EQ(Samples(), 0U);
}

// Mouse and clock: what happens to a series, in order.
struct TEvent {
    enum TKind { Key, Press, Release, Wait } Kind;
    int A; // the character; the place's x; the milliseconds
    int B; // the place's y
};

// These four build table rows at namespace scope. Inside a fixture's test, Press and Release mean
// the fixture's members instead, which hide these and act on the series at once.
constexpr TEvent Key(char Character) {
    return {TEvent::Key, Character, 0};
}
constexpr TEvent Press(int X, int Y) {
    return {TEvent::Press, X, Y};
}
constexpr TEvent Release(int X, int Y) {
    return {TEvent::Release, X, Y};
}
constexpr TEvent Wait(int Ms) {
    return {TEvent::Wait, Ms, 0};
}

// A sample as the series must store it: its time, and its press's place relative to the
// centre of the target current at its release, which gives its precision and hit.
struct TExpectedSample {
    std::uint32_t Time;
    int Dx;
    int Dy;
};

struct TSeriesCase {
    const char* Name;
    // Held in 64 bits so that the fake clock can run on past 2^32, while the series sees only the
    // 32-bit count from ClockMs.
    std::int64_t Start; // the clock before the first event, in ms
    std::vector<TPoint> Centres;
    std::vector<TEvent> Events;
    TPoint Current; // the target to click after the events
    std::vector<TExpectedSample> Samples;
};

// In the wrap case the first release comes at 4,294,967,250 and the second 90 ms later, when the
// 32-bit count reads 44; the unsigned difference is still 90. In the case with no press, the press
// place is still 0,0, so a target at 30,40 gives the offset -30,-40.
const TSeriesCase SeriesCases[] = {
    {"AReleaseWithNoSeriesIsIgnoredButItsPressCountsLater",
     1'000'000,
     {{100, 100}, {200, 200}, {300, 300}},
     {Press(105, 100), Release(105, 100), Key('r'), Wait(250), Release(390, 390)},
     {200, 200},
     {{250, 5, 0}}},
    {"TheLaterOfTwoPressesIsScoredNotTheRelease",
     1'000'000,
     {{100, 100}, {200, 200}},
     {Key('r'), Press(10, 10), Press(100, 121), Wait(300), Release(100, 100)},
     {200, 200},
     {{300, 0, 21}}},
    {"TimesRunFromTheKeyThenFromEachRelease",
     5'000,
     {{100, 100}, {200, 200}, {300, 300}},
     {Key('a'), Wait(730), Press(112, 116), Release(112, 116), Wait(415), Press(221, 200),
      Release(221, 200)},
     {300, 300},
     {{730, 12, 16}, {415, 21, 0}}},
    {"TimesAreRightAcrossTheWrapOfTheMillisecondCount",
     4'294'967'100, // 196 ms before the 32-bit count wraps
     {{100, 100}, {200, 200}, {300, 300}},
     {Key('R'), Wait(150), Release(0, 0), Wait(90), Release(0, 0), Wait(4'000), Release(0, 0)},
     {25, 25},
     {{150, -100, -100}, {90, -200, -200}, {4'000, -300, -300}}},
    {"AReleaseWithNoPressIsScoredAgainstTheOrigin",
     1'000'000,
     {{30, 40}},
     {Key('r'), Release(30, 40)},
     {25, 25},
     {{0, -30, -40}}},
    {"AKeyDuringASeriesNeitherStartsAnotherNorMovesTheClock",
     1'000'000,
     {{100, 100}, {200, 200}},
     {Key('r'), Wait(200), Key('a'), Wait(300), Press(103, 104), Release(103, 104)},
     {200, 200},
     {{500, 3, 4}}},
};

class SeriesCaseTest : public SeriesTest, public testing::WithParamInterface<TSeriesCase> {};

TEST_P(SeriesCaseTest, StoresTheSamplesOfThePressesAtTheReleases) {
    const TSeriesCase& Case = GetParam();
    // The clock and the centres are set before any event, because the starting key reads both.
    Window.Clock.Now = Case.Start;
    Window.Draws.QueueCentres(Case.Centres);
    for (const TEvent& Event : Case.Events) {
        switch (Event.Kind) {
        case TEvent::Key:
            Type(static_cast<char>(Event.A));
            break;
        case TEvent::Press:
            Press({Event.A, Event.B});
            break;
        case TEvent::Release:
            Release({Event.A, Event.B});
            break;
        case TEvent::Wait:
            Window.Clock.Now += Event.A;
            break;
        }
    }
    // No case has twenty releases, so the series must still be running and its samples still be
    // there to read.
    EXPECT_TRUE(Series.Running);
    EXPECT_EQ(Series.CurX, Case.Current.X);
    EXPECT_EQ(Series.CurY, Case.Current.Y);
    // Stops the test on a wrong count, as the loop indexes Stats by the expected samples.
    ASSERT_EQ(Samples(), Case.Samples.size());
    for (std::size_t I = 0; I < Case.Samples.size(); ++I) {
        SCOPED_TRACE(testing::Message() << "sample " << I + 1);
        const TExpectedSample& Expected = Case.Samples[I];
        const TStat& Stored = (*Series.Stats)[I];
        EXPECT_EQ(Stored.Time, Expected.Time);
        // The precision is compared exactly, without a tolerance, so a difference in the last bit
        // fails.
        EXPECT_EQ(Stored.Precision, ExpectedPrecision(Expected.Dx, Expected.Dy));
        EXPECT_EQ(Stored.Hit, ExpectedHit(Expected.Dx, Expected.Dy));
    }
}

INSTANTIATE_TEST_SUITE_P(Events, SeriesCaseTest, testing::ValuesIn(SeriesCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Any mouse button's release, wherever it is, scores the press before it.
class ReleasePlaceTest : public SeriesTest, public testing::WithParamInterface<TReleaseCase> {};

TEST_P(ReleasePlaceTest, TheReleasesPlaceNeverCounts) {
    Window.Draws.QueueCentres({{CaseTargetX, CaseTargetY}, {200, 200}});
    Type('r');
    Press({CasePressX, CasePressY});
    Release({GetParam().ReleaseX, GetParam().ReleaseY});
    // A missing sample stops the test here, before Stats is dereferenced.
    ASSERT_EQ(Samples(), 1U);
    EXPECT_EQ((*Series.Stats)[0].Precision,
              ExpectedPrecision(CasePressX - CaseTargetX, CasePressY - CaseTargetY));
    EXPECT_TRUE((*Series.Stats)[0].Hit);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReleasePlaceTest, testing::ValuesIn(ReleaseCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SeriesTest, TheWindowHidesItsControlsThenShowsEachTargetAsItComes) {
    Window.Draws.QueueCentres({{100, 150}, {200, 250}, {300, 350}});
    Type('a');
    // The first erase finds the current target still at the origin.
    EXPECT_EQ(Window.Log, (std::vector<std::string>{"hide", "erase 0,0 100,150",
                                                    "draw 100,150 200,250", "present"}));
    // Clearing the log leaves only the entries of one press and release. The erase must still name
    // the old pair of targets and the draw the new pair, so the targets move between the two
    // calls.
    Window.Log.clear();
    Press({100, 150});
    Release({100, 150});
    EXPECT_EQ(Window.Log, (std::vector<std::string>{"erase 100,150 200,250", "draw 200,250 300,350",
                                                    "present"}));
}

// Whole series: the worked example in each mode, under each decimal separator.
struct TReportCase {
    const char* Name;
    char ModeKey;
    char NextModeKey; // of a second series typed after the report
    char Separator;
};

// The two rows go through the modes in opposite orders, so each mode is followed once by the
// other.
const TReportCase ReportCases[] = {
    {"ReflexThenAnticipationWithAPoint", 'r', 'A', '.'},
    {"AnticipationThenReflexWithAComma", 'a', 'R', ','},
};

class ReportCaseTest : public SeriesTest, public testing::WithParamInterface<TReportCase> {};

TEST_P(ReportCaseTest, TheTwentiethReleaseEndsTheSeriesAndShowsTheReport) {
    const TReportCase& Case = GetParam();
    Window.Separator = Case.Separator;
    PlayWorkedExample(Case.ModeKey);
    EXPECT_FALSE(Series.Running);
    // The samples are given up when the report is shown; the report text is what remains of the
    // series.
    EXPECT_EQ(Series.Stats, nullptr);
    EXPECT_EQ(Window.Report, WorkedExampleReport(Case.Separator));
    // Twenty targets drawn, none after the last release, which blanks the field.
    EXPECT_EQ(Noted("draw 200,200 200,200"), 20U);
    EXPECT_EQ(Noted("report"), 1U);
    // The last release erases and presents with no draw between them, so the field is empty before
    // the report appears. A draw left in would push the erase out of these three entries.
    const std::vector<std::string> End(Window.Log.end() - 3, Window.Log.end());
    EXPECT_EQ(End, (std::vector<std::string>{"erase 200,200 200,200", "present", "report"}));

    // A release after the end is not scored.
    const std::size_t Logged = Window.Log.size();
    Release({200, 200});
    EXPECT_EQ(Window.Log.size(), Logged);
    EXPECT_EQ(Series.Stats, nullptr);
}

TEST_P(ReportCaseTest, TheCopyIsTheReportsFirstThirteenLinesWithCrLf) {
    const TReportCase& Case = GetParam();
    Window.Separator = Case.Separator;
    PlayWorkedExample(Case.ModeKey);
    // The series has already ended, so the copy must be made from the finished report rather than
    // from samples.
    Series.CopyReport();
    ASSERT_EQ(Window.Copies.size(), 1U);
    EXPECT_EQ(Window.Copies[0], WorkedExampleCopy(Case.Separator));
}

TEST_P(ReportCaseTest, ASeriesAfterAReportRunsAfreshFromItsOwnKey) {
    const TReportCase& Case = GetParam();
    Window.Separator = Case.Separator;
    PlayWorkedExample(Case.ModeKey);
    // A pause on the report before the next key does not count in the next series.
    Window.Clock.Now += 60'000;
    // Emptied so that the first entry belongs to the second series, which must hide the controls
    // again.
    Window.Log.clear();
    PlayWorkedExample(Case.NextModeKey);
    EXPECT_EQ(Window.Log.front(), "hide");
    // Mode keeps its value after the series ends, which lets the second key's choice be checked
    // here.
    EXPECT_EQ(Series.Mode, Case.NextModeKey == 'A' ? tmAnticipation : tmReflex);
    EXPECT_FALSE(Series.Running);
    // The same samples must give the same report: a sample or a time carried over from the first
    // series would change its figures.
    EXPECT_EQ(Window.Report, WorkedExampleReport(Case.Separator));
    Series.CopyReport();
    ASSERT_EQ(Window.Copies.size(), 1U);
    EXPECT_EQ(Window.Copies[0], WorkedExampleCopy(Case.Separator));
}

INSTANTIATE_TEST_SUITE_P(Series, ReportCaseTest, testing::ValuesIn(ReportCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
