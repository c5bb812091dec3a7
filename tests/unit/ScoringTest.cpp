#include "core/Scoring.h"
#include "tests/PrintCase.h"
#include "tests/shared/ExpectedScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using ::PrintTo;

struct TScoreCase {
    const char* Name;
    std::int32_t TargetX;
    std::int32_t TargetY;
    std::int32_t PressX;
    std::int32_t PressY;
    double Hundredths; // the precision's first two decimals, truncated
    bool Hit;
};

class ScoreByDistance : public testing::TestWithParam<TScoreCase> {};

TEST_P(ScoreByDistance, GivesThePrecisionAndHitOfTheDistance) {
    const TScoreCase& Case = GetParam();
    const TClickScore Score = ScoreClick(Case.TargetX, Case.TargetY, Case.PressX, Case.PressY);
    EXPECT_EQ(std::floor(Score.Precision * 100), Case.Hundredths) << Score.Precision;
    EXPECT_LE(Score.Precision, 10000.0);
    EXPECT_EQ(Score.Hit, Case.Hit);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ScoreByDistance,
    testing::Values(TScoreCase{"Centre", 200, 200, 200, 200, 1'000'000, true},
                    TScoreCase{"Px1", 200, 200, 201, 200, 1'000'000, true},
                    TScoreCase{"Px2", 200, 200, 200, 198, 1'000'000, true},
                    TScoreCase{"Px3", 200, 200, 197, 200, 826'446, true},
                    TScoreCase{"Px5Diagonal", 200, 200, 203, 204, 591'715, true},
                    TScoreCase{"Px5Axis", 30, 40, 30, 35, 591'715, true},
                    TScoreCase{"Px12", 100, 300, 112, 300, 250'000, true},
                    TScoreCase{"Px19", 100, 100, 100, 119, 137'174, true},
                    TScoreCase{"Px20Axis", 100, 100, 80, 100, 127'551, true},
                    TScoreCase{"Px20Diagonal", 100, 100, 112, 116, 127'551, true},
                    TScoreCase{"Px21", 100, 100, 121, 100, 118'906, false},
                    TScoreCase{"Px50", 25, 25, 55, 65, 29'726, false},
                    TScoreCase{"Px100", 374, 374, 274, 374, 8'573, false},
                    TScoreCase{"Px100Diagonal", 374, 374, 314, 294, 8'573, false}),
    [](const testing::TestParamInfo<TScoreCase>& Info) { return std::string(Info.param.Name); });

TEST(ScoreClick, HitExactlyWhenTheSquaredDistanceIsAtMost400) {
    for (std::int32_t Dx = -25; Dx <= 25; ++Dx) {
        for (std::int32_t Dy = -25; Dy <= 25; ++Dy) {
            const std::int32_t Squared = Dx * Dx + Dy * Dy;
            const TClickScore Score = ScoreClick(200, 200, 200 + Dx, 200 + Dy);
            ASSERT_EQ(Score.Hit, Squared <= 400) << "offset " << Dx << ", " << Dy;
            // Full marks exactly within 2 pixels of the centre.
            ASSERT_EQ(Score.Precision == 10000.0, Squared <= 4) << "offset " << Dx << ", " << Dy;
            ASSERT_GT(Score.Precision, 0.0);
        }
    }
}

TEST(ScoreClick, PrecisionFallsAsThePressMovesAway) {
    double Previous = 10000.0;
    for (std::int32_t Offset = 3; Offset <= 400; ++Offset) {
        const double Precision = ScoreClick(0, 0, Offset, Offset / 2).Precision;
        ASSERT_LT(Precision, Previous) << "offset " << Offset;
        Previous = Precision;
    }
}

TEST(ScoreClick, RoundsEachStepInTheExtendedFormat) {
    // Every step in plain doubles would give 8025.9113296659561.
    EXPECT_EQ(ScoreClick(0, 0, 3, 1).Precision, 8025.9113296659571);
    // Only the distance in plain doubles would give 4000.5761659477434.
    EXPECT_EQ(ScoreClick(0, 0, 6, 5).Precision, 4000.5761659477439);
}

TEST(ScoreClick, TakesTheDistanceInTheExtendedFormat) {
    // A press 1 px across and 8 px down from the centre. The distance
    // 8 x sqrt(1 + 1/64), rounded to the extended format and then to a double
    // as D, differs in its last bit from the same distance worked out in
    // doubles, and the precision follows.
    const double Expected = ExpectedPrecision(1, 8);
    const double DInDoubles = 8.0 * std::sqrt(1.0 + 0.125 * 0.125) - 2.0;
    ASSERT_NE(Expected, 1'000'000.0 / ((DInDoubles + 10.0) * (DInDoubles + 10.0)))
        << "this offset does not tell the two formats apart";

    EXPECT_EQ(ScoreClick(200, 200, 201, 208).Precision, Expected);
    EXPECT_EQ(ScoreClick(200, 200, 192, 199).Precision, Expected);
    EXPECT_TRUE(ScoreClick(200, 200, 201, 208).Hit);
}

TEST(ClickDistance, IsExactForPythagoreanOffsets) {
    EXPECT_EQ(ClickDistance(10, 10, 13, 14), 5);
    EXPECT_EQ(ClickDistance(10, 10, -2, -6), 20);
    EXPECT_EQ(ClickDistance(300, 50, 300, 7), 43);
}

TEST(ClickDistance, TakesTheDifferencesAsSigned32BitValues) {
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // Max - Min wraps to -1 in 32 bits.
    EXPECT_EQ(ClickDistance(Max, 0, Min, 0), 1);
    EXPECT_TRUE(ScoreClick(Max, Max, Min, Min).Hit);
    // 0 - Min wraps to Min itself, whose size is 2^31.
    EXPECT_EQ(ClickDistance(0, 5, Min, 5), 2147483648U);
    EXPECT_FALSE(ScoreClick(0, 0, Min, Min).Hit);
}

} // namespace
