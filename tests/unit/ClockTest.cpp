/*
 * Checks that ClockMs turns a counter and its frequency into whole milliseconds modulo 2^32, and
 * that it gives the tick count instead when either cannot be used. Each test sets the readings of
 * a fake timing service, calls ClockMs on it and compares the result with fixed numbers, with a
 * 128-bit calculation or with both. The fake also counts questions, which shows the path taken as
 * well as the value. The last test goes through the globally installed services, so it has to put
 * them back.
 */
#include "support/Clock.h"
#include "tests/PrintCase.h"

#include "platform/Timing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using ::PrintTo;

// Timing services whose every answer the test decides, and which count the questions.
class TFakeTiming final : public TTimingServices {
public:
    bool CounterAvailable = true;
    std::int64_t Counter = 0;
    // At this default of 1 GHz the counter is in nanoseconds, so a test that sets only Counter
    // expects Counter / 1,000,000.
    std::int64_t Frequency = 1'000'000'000;
    std::uint32_t Tick = 0;
    int FrequencyQueries = 0;
    int TickQueries = 0;

    bool QueryPerformanceCounter(std::int64_t& Count) override {
        // Zero on failure keeps the configured Counter from leaking into a reading that is meant
        // to be unavailable.
        Count = CounterAvailable ? Counter : 0;
        return CounterAvailable;
    }
    bool QueryPerformanceFrequency(std::int64_t& Value) override {
        ++FrequencyQueries;
        Value = Frequency;
        // Succeeds even for a zero or negative Frequency, so the caller has to judge the value
        // itself and not just the result of the call.
        return true;
    }
    std::uint32_t GetTickCount() override {
        ++TickQueries;
        return Tick;
    }
};

// The prefix keeps pedantic builds from warning about a type outside standard C++.
__extension__ using Int128 = __int128;

// Counter x 1000 / frequency without any chance of overflow, low 32 bits kept.
std::uint32_t ExactMs(std::int64_t Counter, std::int64_t Frequency) {
    // Widening comes before the multiplication, as a product in 64 bits could already have
    // overflowed. The cast then keeps the remainder modulo 2^32. Frequency must not be zero.
    return static_cast<std::uint32_t>(Int128{Counter} * 1000 / Frequency);
}

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
// The largest counter whose product by 1000 still fits a signed 64-bit integer.
constexpr std::int64_t LastSafeCounter = Int64Max / 1000;

// Expected is already reduced modulo 2^32: 10^17 ns are 10^11 ms, which leaves 1,215,752,192 after
// 23 wraps.
struct TClockCase {
    const char* Name;
    std::int64_t Counter;
    std::int64_t Frequency;
    std::uint32_t Expected;
};

class ClockMsTable : public testing::TestWithParam<TClockCase> {};

TEST_P(ClockMsTable, GivesTheLow32BitsOfTheTruncatedMilliseconds) {
    const TClockCase& Case = GetParam();
    TFakeTiming Timing;
    Timing.Counter = Case.Counter;
    Timing.Frequency = Case.Frequency;

    EXPECT_EQ(ClockMs(Timing), Case.Expected);
    // Checks the reference calculation against the table too, since the sweep below relies on it
    // alone.
    EXPECT_EQ(ClockMs(Timing), ExactMs(Case.Counter, Case.Frequency));
    EXPECT_EQ(Timing.TickQueries, 0);
}

// The two cases around LastSafeCounter expect the same number because both counters truncate to
// 9,223,372,036 ms; they differ only in whether a plain 64-bit product by 1000 would fit. The
// names become parts of test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Readings, ClockMsTable,
    testing::Values(
        TClockCase{"Origin", 0, 1'000'000'000, 0},
        TClockCase{"JustUnderOneMs", 999'999, 1'000'000'000, 0},
        TClockCase{"OneSecond", 1'000'000'000, 1'000'000'000, 1000},
        TClockCase{"FrequencyNotDividingThousand", 7, 3, 2333},
        TClockCase{"LastSafeCounter", LastSafeCounter, 1'000'000'000, 633'437'444},
        TClockCase{"FirstCounterPastSafe", LastSafeCounter + 1, 1'000'000'000, 633'437'444},
        TClockCase{"ThreeYearsOfNanoseconds", 100'000'000'000'000'000, 1'000'000'000,
                   1'215'752'192},
        TClockCase{"LargestCounterNanoseconds", Int64Max, 1'000'000'000, 2'077'252'342},
        TClockCase{"LargestCounter10MHz", Int64Max, 10'000'000, 1'566'804'069},
        TClockCase{"LargestCounter3GHz", Int64Max, 3'000'000'000, 3'555'728'978},
        TClockCase{"OddFrequency", 123'456'789'012'345'678, 2'903'999'999, 3'857'962'743}),
    [](const testing::TestParamInfo<TClockCase>& Info) { return std::string(Info.param.Name); });

TEST(ClockMs, MatchesTheExactQuotientAcrossTheWholeCounterRange) {
    TFakeTiming Timing;
    for (const std::int64_t Frequency :
         {std::int64_t{1}, std::int64_t{3}, std::int64_t{10'000'000}, std::int64_t{1'000'000'000},
          std::int64_t{3'579'545}, std::int64_t{3'000'000'000}}) {
        Timing.Frequency = Frequency;
        // Counters spread over the full range, each with its neighbours on both sides.
        for (std::int64_t Index = 0; Index <= 1'000; ++Index) {
            // Dividing before multiplying keeps Base in range: at Index 1,000 it is still about
            // one step of Int64Max / 1,001 below the maximum, far more than the added 7,919,000
            // and Step need.
            const std::int64_t Base = Int64Max / 1'001 * Index + 7'919 * Index;
            for (std::int64_t Step = 0; Step <= 2; ++Step) {
                Timing.Counter = Base + Step;
                // An assertion rather than an expectation, so the first mismatch ends the sweep
                // instead of flooding the log with thousands.
                ASSERT_EQ(ClockMs(Timing), ExactMs(Timing.Counter, Frequency))
                    << "counter " << Timing.Counter << ", frequency " << Frequency;
            }
        }
    }
}

// The same counter is 6 s at 1 MHz but 2 s at 3 MHz, so a frequency remembered from the first call
// would give 6000 twice.
TEST(ClockMs, AsksTheFrequencyAfreshOnEveryCall) {
    TFakeTiming Timing;
    Timing.Counter = 6'000'000;
    Timing.Frequency = 1'000'000;
    EXPECT_EQ(ClockMs(Timing), 6000U);
    Timing.Frequency = 3'000'000;
    EXPECT_EQ(ClockMs(Timing), 2000U);
    EXPECT_EQ(Timing.FrequencyQueries, 2);
}

TEST(ClockMs, FallsBackToTheTickCountWithoutAskingTheFrequency) {
    TFakeTiming Timing;
    Timing.CounterAvailable = false;
    // Zero must pass through as a valid reading, and the largest 32-bit value must come back
    // unchanged.
    for (const std::uint32_t Tick : {0U, 123'456U, 4'294'967'295U}) {
        Timing.Tick = Tick;
        EXPECT_EQ(ClockMs(Timing), Tick);
    }
    EXPECT_EQ(Timing.FrequencyQueries, 0);
    EXPECT_EQ(Timing.TickQueries, 3);
}

TEST(ClockMs, FallsBackToTheTickCountWhenTheFrequencyIsUnusable) {
    TFakeTiming Timing;
    Timing.Counter = 5'000;
    Timing.Tick = 77;
    // Zero cannot be divided by, and -1,000 would give a quotient of -5,000; neither leads to 77,
    // so that value can only be the tick count.
    for (const std::int64_t Frequency : {std::int64_t{0}, std::int64_t{-1'000}}) {
        Timing.Frequency = Frequency;
        EXPECT_EQ(ClockMs(Timing), 77U);
    }
}

TEST(ClockMs, DifferencesModulo2To32StayRightAcrossTheWrap) {
    struct TPair {
        std::int64_t Frequency;
        std::int64_t First;
        std::int64_t Second;
        std::uint32_t ElapsedMs;
    };
    // Readings 2 ms before and 3 ms after a multiple of 2^32 ms, once at 1 kHz
    // and once with a nanosecond counter far past the last safe counter.
    constexpr std::int64_t TwoTo32 = std::int64_t{1} << 32;
    // The extra 500,000 ns put the second pair half a millisecond past a whole one, so truncation
    // is exercised along with the wrap.
    const std::vector<TPair> Pairs = {
        {1'000, TwoTo32 - 2, TwoTo32 + 3, 5},
        {1'000'000'000, (3 * TwoTo32 - 2) * 1'000'000 + 500'000,
         (3 * TwoTo32 + 3) * 1'000'000 + 500'000, 5},
    };
    for (const TPair& Pair : Pairs) {
        TFakeTiming Timing;
        Timing.Frequency = Pair.Frequency;
        Timing.Counter = Pair.First;
        const std::uint32_t Before = ClockMs(Timing);
        Timing.Counter = Pair.Second;
        const std::uint32_t After = ClockMs(Timing);
        EXPECT_EQ(Before, 4'294'967'294U);
        EXPECT_EQ(After, 3U);
        // Unsigned subtraction wraps as the readings do: 3 - 4,294,967,294 is 5 modulo 2^32.
        EXPECT_EQ(static_cast<std::uint32_t>(After - Before), Pair.ElapsedMs);
    }
}

TEST(ClockMs, WithoutArgumentsReadsTheInstalledServices) {
    TFakeTiming Timing;
    Timing.Counter = 42'000'000'000;
    SetTimingServices(&Timing);
    const std::uint32_t Reading = ClockMs();
    // Timing is local to this test, so it is uninstalled before the test ends; otherwise later
    // users of the services could reach a destroyed object. The reading is kept first and checked
    // afterwards.
    SetTimingServices(nullptr);
    EXPECT_EQ(Reading, 42'000U);
    EXPECT_EQ(Timing.FrequencyQueries, 1);
}

} // namespace
