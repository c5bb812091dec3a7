#pragma once

#include <cstdint>

// The system's timing services: a counter that runs forward with its frequency,
// and a millisecond tick count. Tests replace them to make time deterministic.
class TTimingServices {
public:
    virtual ~TTimingServices() = default;
    // Both return false when the high-resolution counter is not available.
    virtual bool QueryPerformanceCounter(std::int64_t& Count) = 0;
    virtual bool QueryPerformanceFrequency(std::int64_t& Frequency) = 0;
    virtual std::uint32_t GetTickCount() = 0;
};

// Milliseconds from an arbitrary origin; only differences modulo 2^32 mean anything.
std::uint32_t ClockMs(TTimingServices& Services);
