/*
 * Implements the timing services on the POSIX monotonic clock, which setting the system's date
 * does not move. The counter and its frequency are both in nanoseconds, so their quotient is in
 * seconds.
 */
#include "platform/Timing.h"

#include <ctime>

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

// CLOCK_MONOTONIC in nanoseconds plays the high-resolution counter.
class TPosixTiming final : public TTimingServices {
public:
    bool QueryPerformanceCounter(std::int64_t& Count) override {
        timespec Now{};
        if (clock_gettime(CLOCK_MONOTONIC, &Now) != 0) {
            Count = 0;
            return false;
        }
        Count = std::int64_t{Now.tv_sec} * NanosecondsPerSecond + Now.tv_nsec;
        return true;
    }

    bool QueryPerformanceFrequency(std::int64_t& Frequency) override {
        Frequency = NanosecondsPerSecond;
        return true;
    }

    std::uint32_t GetTickCount() override {
        timespec Now{};
        clock_gettime(CLOCK_MONOTONIC, &Now);
        const auto Ms = static_cast<std::uint64_t>(Now.tv_sec) * 1000U +
                        static_cast<std::uint64_t>(Now.tv_nsec) / 1'000'000U;
        // Keeping the low 32 bits makes the count wrap to 0 after 4,294,967,296 ms, about 49.7
        // days; unsigned subtraction still measures shorter intervals across the wrap.
        return static_cast<std::uint32_t>(Ms);
    }
};

} // namespace

TTimingServices& SystemTimingServices() {
    static TPosixTiming System;
    return System;
}
