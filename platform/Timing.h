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

// The services in force: the system's unless a replacement was installed.
TTimingServices& TimingServices();
// The system's own services, from the platform's implementation.
TTimingServices& SystemTimingServices();
// Installs a replacement (not owned); nullptr restores the system's.
void SetTimingServices(TTimingServices* Services);
