#include "CopiedReport.h"
#include "PivoletteSession.h"
#include "SeriesPlay.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {
std::vector<Offset> SeventeenHits() {
    auto Plan = SixteenHits;
    Plan[16] = {-18, -8}; // 19.7 px: a hit instead of a miss
    return Plan;
}
} // namespace

class FullSeries : public testing::TestWithParam<SeriesMode> {};

TEST_P(FullSeries, EveryReleaseMovesTheTargetAndTheReportAndCopyGiveTheFiguresOfTheClicks) {
    const SeriesMode& Mode = GetParam();
    PivoletteSession S;
    PlayedSeries Played;
    const SeriesPlan Plan{Mode, Mode.Anticipation ? SeventeenHits() : SixteenHits, 30ms, 7ms, 5s,
                          true};
    ASSERT_NO_FATAL_FAILURE(PlaySeries(S, Plan, Played));

    FieldState End;
    ASSERT_TRUE(PollUntil([&] {
        End = S.Look();
        return !End.Red &&
               PivoletteSession::CheckTextBlock(End.Field, PivoletteSession::Report, 24).empty();
    })) << PivoletteSession::CheckTextBlock(End.Field, PivoletteSession::Report, 24);
    EXPECT_FALSE(End.Blue);
    EXPECT_EQ(PivoletteSession::ButtonArea(End.Field), PivoletteSession::CopyButton);

    S.ClearClipboard();
    S.ClickCopyButton();
    const auto Copy = S.WaitForCopy();
    ASSERT_TRUE(Copy) << "the copy button did not put the report on the clipboard";
    EXPECT_EQ(Copy->Utf8, Windows1252ToUtf8(Copy->Windows1252));
    EXPECT_NE(Copy->Windows1252.find("Pr\xE9"
                                     "cision"),
              std::string::npos);
    std::string Why;
    const auto Report = ParseCopiedReport(Copy->Windows1252, Why);
    ASSERT_TRUE(Report) << Why << "\n" << Copy->Utf8;
    ExpectSeriesReported(Played, *Report);
}

INSTANTIATE_TEST_SUITE_P(Modes, FullSeries, testing::ValuesIn(SeriesModes),
                         [](const auto& Info) { return std::string(Info.param.Name); });

namespace {
// A target's centre in field units, read off a field drawn at Scale.
Target InFieldUnits(const Target& T, double Scale) {
    Target U = T;
    U.X = static_cast<int>(std::lround(T.X / Scale));
    U.Y = static_cast<int>(std::lround(T.Y / Scale));
    return U;
}

// The screen pixel for a point in field units: the first pixel whose left (top) edge lies at
// or beyond the point, which maps back to it whether the toolkit rounds or truncates.
int ToScreen(int FieldUnits, double Scale) {
    return static_cast<int>(std::ceil(FieldUnits * Scale));
}

// Plays a whole series started with StartKey, pressing each target at the plan's offset (in
// field units) with the button ButtonFor gives; the figures the report must show.
void PlayPlan(PivoletteSession& S, unsigned long StartKey, const std::vector<Offset>& Plan,
              const std::function<unsigned(std::size_t)>& ButtonFor, ExpectedFigures& Expected) {
    const double Scale = S.Scale();
    S.X().Type(StartKey);
    FieldState Now = S.WaitForTarget();
    for (std::size_t I = 0; I < Plan.size(); ++I) {
        ASSERT_TRUE(Now.Red) << "no target for click " << I + 1;
        const Target Current = *Now.Red;
        const Target Centre = InFieldUnits(Current, Scale);
        const auto [PX, PY] = PivoletteSession::PressPoint(Centre, Plan[I].Dx, Plan[I].Dy);
        Expected.Add(PX - Centre.X, PY - Centre.Y);
        S.Click(ToScreen(PX, Scale), ToScreen(PY, Scale), ButtonFor(I));
        if (I + 1 == Plan.size())
            break;
        Now = S.Settle(Current);
        if (!Now.Red)
            Now = S.WaitFor([](const FieldState& F) { return F.Red.has_value(); });
    }
}

// Once the report is on the field and whole, its copy as the clipboard gives it.
std::optional<CopiedReport> ReportAndCopy(PivoletteSession& S) {
    FieldState End;
    const bool Shown = PollUntil([&] {
        End = S.Look();
        return PivoletteSession::CheckTextBlock(End.Field, PivoletteSession::Report, 24, S.Scale())
            .empty();
    });
    EXPECT_TRUE(Shown) << "the report is not whole on the field: "
                       << PivoletteSession::CheckTextBlock(End.Field, PivoletteSession::Report, 24,
                                                           S.Scale());
    if (!Shown)
        return std::nullopt;
    const auto Report = CopyWithButton(S);
    EXPECT_TRUE(Report) << "the copy button put nothing on the clipboard";
    return Report;
}
} // namespace

// Each button's press is stored where it was made: a click scored at an older press would
// change the precision and the hits, not the count.
TEST(EveryButton, ScoresEachClickWhereItsPressWasMade) {
    PivoletteSession S;
    ExpectedFigures Expected;
    const unsigned Buttons[] = {3, 2, 1};
    ASSERT_NO_FATAL_FAILURE(PlayPlan(
        S, XK_r, SixteenHits, [&](std::size_t I) { return Buttons[I % 3]; }, Expected));
    const auto Report = ReportAndCopy(S);
    ASSERT_TRUE(Report);
    EXPECT_EQ(Expected.Mismatches(*Report), "");
}

// The toolkit scales the whole window at 144 dpi: targets, texts and field grow together,
// and precision is still counted in the field's own units.
TEST(Scaling, At144DpiTheReportIsWholeAndPrecisionCountsInFieldUnits) {
    Desktop At144;
    At144.Screen = {1280, 1024, 144};
    At144.Resources = "Xft.dpi:\t144\n";
    PivoletteSession S(At144);
    ASSERT_EQ(S.ClientOnScreen().Width(), 600) << "the window is not scaled by 1.5";
    ASSERT_EQ(S.ClientOnScreen().Height(), 600);

    ExpectedFigures Expected;
    ASSERT_NO_FATAL_FAILURE(PlayPlan(
        S, XK_a, SeventeenHits(), [](std::size_t) { return 1u; }, Expected));
    const auto Report = ReportAndCopy(S);
    ASSERT_TRUE(Report);
    EXPECT_EQ(Expected.Mismatches(*Report), "");
}

// A quick second press lands within the double-click distance of the first: it is still an
// ordinary press, scored where it was made. In mode A the next target is known in advance, so
// the first press goes 4 px below the blue target and the second on its centre at once.
TEST(DoubleClick, TheSecondPressIsScoredWhereItWasMade) {
    PivoletteSession S;
    S.X().Type(XK_a);
    FieldState Now = S.WaitFor([](const FieldState& F) { return F.Red && F.Blue; });
    ExpectedFigures Expected;
    bool Doubled = false;
    while (Expected.Clicks < 20) {
        ASSERT_TRUE(Now.Red) << "no target for click " << Expected.Clicks + 1;
        const Target Red = *Now.Red;
        const auto& Blue = Now.Blue;
        const bool BlueWhole = Blue && Blue->Pixels == Red.Pixels &&
                               Blue->Fill.Width() == Red.Fill.Width() &&
                               Blue->Fill.Height() == Red.Fill.Height();
        std::optional<Target> Old = Red;
        if (!Doubled && Expected.Clicks <= 18 && BlueWhole &&
            std::hypot(Blue->X - Red.X, Blue->Y - Red.Y) > 10) {
            const auto [FX, FY] = PivoletteSession::PressPoint(*Blue, 0, 4);
            S.Click(FX, FY);
            S.Click(Blue->X, Blue->Y);
            Expected.Add(FX - Red.X, FY - Red.Y);
            Expected.Add(0, 0);
            Doubled = true;
            Old = Blue;
        } else {
            S.Click(Red.X, Red.Y);
            Expected.Add(0, 0);
        }
        if (Expected.Clicks == 20)
            break;
        Now = S.Settle(Old);
        if (!Now.Red)
            Now = S.WaitFor([](const FieldState& F) { return F.Red.has_value(); });
    }
    ASSERT_TRUE(Doubled) << "no whole blue target apart from the red one in twenty";
    const auto Report = ReportAndCopy(S);
    ASSERT_TRUE(Report);
    EXPECT_EQ(Expected.Mismatches(*Report), "");
}

// Under a French locale the report's rate is written with a comma, the locale's decimal
// separator (its digit grouping is a narrow space). A whole number of targets a minute shows
// no separator, so series are played until one shows tenths, as nine in ten do.
TEST(Locale, UnderAFrenchLocaleTheRateIsWrittenWithADecimalComma) {
    Desktop French;
    French.Environment = {{"LC_ALL", "fr_FR.UTF-8"}};
    PivoletteSession S(French);
    std::string Rate;
    for (int Series = 0; Series < 6 && Rate.find_first_of(".,") == std::string::npos; ++Series) {
        ExpectedFigures Expected;
        PlayPlan(
            S, XK_r, std::vector<Offset>(20, Offset{0, 0}), [](std::size_t) { return 1U; },
            Expected);
        const auto Report = ReportAndCopy(S);
        ASSERT_TRUE(Report);
        EXPECT_EQ(Expected.Mismatches(*Report), "");
        Rate = Report->Rate;
    }
    EXPECT_NE(Rate.find(','), std::string::npos) << "the rate reads " << Rate;
    EXPECT_EQ(Rate.find('.'), std::string::npos) << "the rate reads " << Rate;
}
