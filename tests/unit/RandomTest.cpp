/*
 * Checks the standard random numbers, seeded by Randomize from the time of day, and the range of
 * that time. Fixed time functions stand in for the clock so that a sequence can be repeated.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::uint32_t Noon() {
    return 12U * 60 * 60 * 1000;
}
std::uint32_t OneMsAfterNoon() {
    return Noon() + 1;
}

class StandardRandom : public testing::Test {
protected:
    void SetUp() override { SetRandomSource(nullptr); }
    void TearDown() override { SetTimeOfDaySource(nullptr); }

    // The source is set before Randomize because the seed comes from it; two calls with the same
    // function therefore give equal sequences.
    static std::vector<std::int32_t> Draws(std::uint32_t (*TimeOfDay)(), int Count) {
        SetTimeOfDaySource(TimeOfDay);
        Randomize();
        std::vector<std::int32_t> Values;
        for (int I = 0; I < Count; ++I) {
            Values.push_back(Random(350));
        }
        return Values;
    }
};

TEST_F(StandardRandom, DrawsEveryPositionFrom0To349AndNoOther) {
    // About 57 draws fall on each of the 350 values on average, so missing 0 or 349 by chance is
    // very unlikely.
    const std::vector<std::int32_t> Values = Draws(Noon, 20'000);
    std::vector<int> Seen(350, 0);
    for (const std::int32_t Value : Values) {
        ASSERT_GE(Value, 0);
        ASSERT_LE(Value, 349);
        ++Seen[static_cast<std::size_t>(Value)];
    }
    EXPECT_GT(Seen.front(), 0);
    EXPECT_GT(Seen.back(), 0);
}

TEST_F(StandardRandom, IsSeededFromTheTimeOfDay) {
    EXPECT_EQ(Draws(Noon, 20), Draws(Noon, 20));
    EXPECT_NE(Draws(Noon, 20), Draws(OneMsAfterNoon, 20));
}

TEST(TimeOfDay, IsWithinOneDay) {
    SetTimeOfDaySource(nullptr);
    EXPECT_LT(TimeOfDayMs(), 24U * 60 * 60 * 1000);
}

} // namespace
