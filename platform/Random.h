#pragma once

#include <cstdint>

// The pseudo-random generator the program draws target positions from.
class TRandomSource {
public:
    virtual ~TRandomSource() = default;
    virtual void Seed(std::uint64_t Seed) = 0;
    // A uniformly distributed integer in 0..Range-1 (Range > 0).
    virtual std::int32_t Next(std::int32_t Range) = 0;
};

// Seeds the generator in force from the time of day in milliseconds (UTC).
void Randomize();
// Milliseconds since midnight UTC, from the system clock unless replaced.
std::uint32_t TimeOfDayMs();
// Installs a replacement time of day; nullptr restores the system clock's.
void SetTimeOfDaySource(std::uint32_t (*Source)());
// A uniformly distributed integer in 0..Range-1 from the generator in force.
std::int32_t Random(std::int32_t Range);
// Installs a replacement (not owned); nullptr restores the standard generator.
void SetRandomSource(TRandomSource* Source);
