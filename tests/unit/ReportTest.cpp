#include "core/Report.h"
#include "tests/PrintCase.h"
#include "tests/shared/ExpectedScore.h"
#include "tests/shared/WorkedExampleText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::PrintTo;

// A sample as a series would record it: the press Offset pixels right of the centre.
TStat Sample(std::uint32_t Time, std::int32_t Offset) {
    return TStat(Time, ExpectedPrecision(Offset, 0), ExpectedHit(Offset, 0));
}

// Twenty samples made of five, repeated four times: 620 ms at 5 px, 540 ms at
// 0 px, 710 ms at 13 px, 480 ms at 20 px (a hit), 905 ms at 21 px (a miss).
std::vector<TStat> WorkedExample(std::uint32_t LastTime = 905) {
    std::vector<TStat> Samples;
    Samples.reserve(20);
    for (int Round = 0; Round < 4; ++Round) {
        Samples.push_back(Sample(620, 5));
        Samples.push_back(Sample(540, 0));
        Samples.push_back(Sample(710, 13));
        Samples.push_back(Sample(480, 20));
        Samples.push_back(Sample(Round == 3 ? LastTime : 905, 21));
    }
    return Samples;
}

// Twenty samples of equal time, the first Hits of them on the centre, the others far off.
std::vector<TStat> Series(int Hits, std::uint32_t Time) {
    std::vector<TStat> Samples;
    Samples.reserve(20);
    for (int Index = 0; Index < 20; ++Index) {
        Samples.push_back(Sample(Time, Index < Hits ? 0 : 100));
    }
    return Samples;
}

// What the report shows; an absent figure is not looked at.
struct TFiguresCase {
    std::string Name;
    std::vector<TStat> Samples;
    char Separator = '.';
    std::optional<Text> Worst, Slowest, Best, Fastest, Mean, MeanTime, Success, Rate;
};

std::vector<TFiguresCase> FiguresCases() {
    std::vector<TStat> JustOver600000Ms = Series(1, 30'000);
    JustOver600000Ms.back().Time = 30'001;

    // 16 times of 2^28 ms make 2^32, which the 32-bit sum wraps to 0.
    std::vector<TStat> TimeSumOf2To32 = Series(20, 268'435'456);
    std::fill(TimeSumOf2To32.begin() + 16, TimeSumOf2To32.end(), Sample(0, 0));

    std::vector<TFiguresCase> Cases = {
        {"WorkedExample", WorkedExample(), '.', "1189", "905", "10000", "480", "4129", "651", "80",
         "73.7"},
        {"WorkedExampleWithComma", WorkedExample(), ',', "1189", "905", "10000", "480", "4129",
         "651", "80", "73,7"},
        {"MeanTimeDropsTheRemainder",
         WorkedExample(904),
         '.',
         {},
         "905",
         {},
         {},
         {},
         "650",
         {},
         {}},
        {"AllOnTheCentres", Series(20, 500), '.', "10000", "500", "10000", "500", "10000", "500",
         "100", "120"},
        {"ThreeTenthsPerMinuteShowsTwo",
         Series(1, 10'000),
         '.',
         {},
         {},
         {},
         {},
         {},
         {},
         "5",
         "0.2"},
        {"OneTenthPerMinute", Series(1, 30'000), ',', {}, {}, {}, {}, {}, {}, {}, "0,1"},
        {"OneHitInJustOver600000Ms", JustOver600000Ms, '.', {}, {}, {}, {}, {}, {}, {}, "0"},
        {"NoHit", Series(0, 500), '.', {}, {}, {}, {}, {}, {}, "0", "0"},
        {"ZeroTimeSum", Series(20, 0), '.', {}, "0", {}, "0", {}, "0", "100", "0"},
        {"TimeSumWrapsToZero", TimeSumOf2To32, '.', {}, "268435456", {}, "0", {}, "0", {}, "0"},
        // No time beats the fastest time's starting value.
        {"FastestStartsAt100000000",
         Series(20, 150'000'000),
         '.',
         {},
         "150000000",
         {},
         "100000000",
         {},
         "150000000",
         {},
         {}},
    };

    // In floating point, not integer arithmetic: seven hit counts lose one percent.
    for (int Hits = 0; Hits <= 20; ++Hits) {
        int Expected = 5 * Hits;
        if (Hits == 3 || Hits == 6 || Hits == 7 || Hits == 12 || Hits == 14 || Hits == 17 ||
            Hits == 19) {
            Expected -= 1;
        }
        TFiguresCase Case;
        Case.Name = "Success" + std::to_string(Hits) + "Hits";
        Case.Samples = Series(Hits, 500);
        Case.Success = std::to_string(Expected);
        Cases.push_back(Case);
    }
    return Cases;
}

// The report's lines, split at its single CRs.
std::vector<Text> Lines(const Text& Report) {
    std::vector<Text> Result(1);
    for (const char Character : Report) {
        if (Character == '\r') {
            Result.emplace_back();
        } else {
            Result.back() += Character;
        }
    }
    return Result;
}

const Text Precision = "   Pr\xE9"
                       "cision: ";

class ReportFigures : public testing::TestWithParam<TFiguresCase> {};

TEST_P(ReportFigures, ShowsEachFigureByItsRule) {
    const TFiguresCase& Case = GetParam();
    ASSERT_EQ(Case.Samples.size(), 20U);
    const std::vector<Text> Report =
        Lines(FormatReport(ComputeFigures(Case.Samples), Case.Separator));
    ASSERT_EQ(Report.size(), 16U);
    if (Case.Worst) {
        EXPECT_EQ(Report[1], Precision + *Case.Worst + " / 10000");
    }
    if (Case.Slowest) {
        EXPECT_EQ(Report[2], "   Vitesse: " + *Case.Slowest + " ms/clic");
    }
    if (Case.Best) {
        EXPECT_EQ(Report[4], Precision + *Case.Best + " / 10000");
    }
    if (Case.Fastest) {
        EXPECT_EQ(Report[5], "   Vitesse: " + *Case.Fastest + " ms/clic");
    }
    if (Case.Mean) {
        EXPECT_EQ(Report[8], Precision + *Case.Mean + " / 10000");
    }
    if (Case.MeanTime) {
        EXPECT_EQ(Report[9], "   Vitesse: " + *Case.MeanTime + " ms/clic");
    }
    if (Case.Success) {
        EXPECT_EQ(Report[10], "   R\xE9ussite: " + *Case.Success + "%");
    }
    if (Case.Rate) {
        EXPECT_EQ(Report[12], "=> Cibles/Minute: " + *Case.Rate + " c/m");
    }
}

INSTANTIATE_TEST_SUITE_P(Series, ReportFigures, testing::ValuesIn(FiguresCases()),
                         [](const testing::TestParamInfo<TFiguresCase>& Info) {
                             return Info.param.Name;
                         });

TEST(ReportFigures, TakeThePercentageInTheExtendedFormat) {
    // 3 hits in 20 make a ratio of 0.15, just below 0.15 as a double; times 100
    // that is 14.99... exactly, and 15 once rounded to a double.
    const TReportFigures Figures = ComputeFigures(Series(3, 500));
    EXPECT_EQ(Figures.Ratio, 0.15);
    EXPECT_EQ(SuccessText(Figures.Ratio), "14");
    EXPECT_EQ(static_cast<int>(Figures.Ratio * 100), 15) << "the case no longer tells them apart";
}

TEST(ReportFigures, RoundTheSumOfPrecisionsAfterEachAddition) {
    // A sum kept in the extended format throughout would give 9305.7851239669417.
    std::vector<TStat> Samples(8, Sample(500, 3));
    Samples.resize(20, Sample(500, 0));
    EXPECT_EQ(ComputeFigures(Samples).MeanPrecision, 9305.7851239669435);
}

TEST(ReportFigures, AreRefusedWithoutSamples) {
    EXPECT_THROW((void)ComputeFigures({}), std::invalid_argument);
}

TEST(RateText, WritesTheDigitAfterTheSeparatorOnlyWhenNotZero) {
    EXPECT_EQ(RateText(0.0, '.'), "0");
    EXPECT_EQ(RateText(73.73, ','), "73,7");
    EXPECT_EQ(RateText(120.0, ','), "120");
    EXPECT_EQ(RateText(1'200'000.0, '.'), "1200000");
    EXPECT_EQ(RateText(0.3, '.'), "0.2");
}

const Text WorkedReport = WorkedExampleReport(',');

TEST(FormatReport, WritesTheWorkedExampleByteForByte) {
    EXPECT_EQ(FormatReport(ComputeFigures(WorkedExample()), ','), WorkedReport);
}

TEST(ClipboardText, KeepsTheThirteenResultLinesWithCrLf) {
    const Text Copied = ClipboardText(WorkedReport);
    EXPECT_EQ(Copied, WorkedExampleCopy(','));

    int LineBreaks = 0;
    for (std::size_t Index = 0; Index < Copied.size(); ++Index) {
        ASSERT_NE(Copied[Index], '\0') << "at " << Index;
        if (Copied[Index] == '\r') {
            ASSERT_LT(Index + 1, Copied.size());
            ASSERT_EQ(Copied[Index + 1], '\n') << "lone CR at " << Index;
            ++LineBreaks;
        }
    }
    EXPECT_EQ(LineBreaks, 12); // 13 lines, no break after the last
    EXPECT_EQ(std::count(Copied.begin(), Copied.end(), '\n'), 12);
}

TEST(ClipboardText, IsEmptyWithoutTheMarker) {
    EXPECT_EQ(ClipboardText("Vos pires perfs\rAppuyez sur R ou A pour"), "");
    EXPECT_EQ(ClipboardText(""), "");
}

} // namespace
