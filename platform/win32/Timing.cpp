/*
 * Answers TTimingServices from the Win32 counters through one object shared by the whole process.
 */
#include "platform/Timing.h"

#include <windows.h>

namespace {

class TWin32Timing final : public TTimingServices {
public:
    bool QueryPerformanceCounter(std::int64_t& Count) override {
        LARGE_INTEGER Value{};
        const bool Ok = ::QueryPerformanceCounter(&Value) != 0;
        Count = Ok ? Value.QuadPart : 0;
        return Ok;
    }

    bool QueryPerformanceFrequency(std::int64_t& Frequency) override {
        LARGE_INTEGER Value{};
        const bool Ok = ::QueryPerformanceFrequency(&Value) != 0;
        // ClockMs ignores the result and tests only Frequency, so a failure must leave 0 for it to
        // fall back on the tick count.
        Frequency = Ok ? Value.QuadPart : 0;
        return Ok;
    }

    // Without the leading :: this would call itself forever.
    std::uint32_t GetTickCount() override { return ::GetTickCount(); }
};

} // namespace

TTimingServices& SystemTimingServices() {
    static TWin32Timing System;
    return System;
}
