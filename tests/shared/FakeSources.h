#pragma once

// The clock and the random source the window tests put in place of the system's,
// so that a whole series is deterministic on every build.

#include "platform/Random.h"
#include "platform/Timing.h"
#include "tests/shared/Point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

// A millisecond counter the test moves by hand.
class TFakeClock final : public TTimingServices {
public:
    std::int64_t Now = 1'000'000;

    bool QueryPerformanceCounter(std::int64_t& Count) override {
        Count = Now;
        return true;
    }
    bool QueryPerformanceFrequency(std::int64_t& Frequency) override {
        Frequency = 1000;
        return true;
    }
    std::uint32_t GetTickCount() override { return static_cast<std::uint32_t>(Now); }
};

// Hands out queued values; 0 once the queue is empty.
class TQueuedRandom final : public TRandomSource {
public:
    std::deque<std::int32_t> Values;
    std::vector<std::uint64_t> Seeds;

    void Seed(std::uint64_t Value) override { Seeds.push_back(Value); }
    std::int32_t Next(std::int32_t Range) override {
        EXPECT_EQ(Range, 350);
        if (Values.empty()) {
            return 0;
        }
        const std::int32_t Value = Values.front();
        Values.pop_front();
        return Value;
    }

    // The centres the generator will give, in the order targets are placed.
    void QueueCentres(const std::vector<TPoint>& Centres) {
        for (const TPoint& Centre : Centres) {
            Values.push_back(Centre.X - 25);
            Values.push_back(Centre.Y - 25);
        }
    }
};
