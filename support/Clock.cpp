#include "support/Clock.h"

std::uint32_t ClockMs(TTimingServices& Services) {
    std::int64_t Counter = 0;
    if (!Services.QueryPerformanceCounter(Counter)) {
        return Services.GetTickCount();
    }
    std::int64_t Frequency = 0;
    Services.QueryPerformanceFrequency(Frequency);
    if (Frequency <= 0) {
        // A counter without a usable frequency cannot be turned into time.
        return Services.GetTickCount();
    }
    // Counter * 1000 leaves the signed 64-bit range once the counter passes
    // 9,223,372,036,854,775 (about 106 days of a nanosecond counter); whole
    // seconds and the remainder apart give the same truncated quotient without
    // that limit. Only the low 32 bits are kept, so the seconds may wrap.
    const std::int64_t Seconds = Counter / Frequency;
    const std::int64_t Remainder = Counter % Frequency;
    const std::uint64_t Ms = static_cast<std::uint64_t>(Seconds) * 1000U +
                             static_cast<std::uint64_t>(Remainder * 1000 / Frequency);
    return static_cast<std::uint32_t>(Ms);
}
