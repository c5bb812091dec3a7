/*
 * Draws random integers and reads the time of day, each through a replaceable source looked up at
 * every call. Randomize joins the two by seeding the generator in force with the current time; a
 * generator installed later has to be seeded again.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace {

class TStandardRandom final : public TRandomSource {
public:
    void Seed(std::uint64_t Value) override { Engine.seed(static_cast<std::uint32_t>(Value)); }

    std::int32_t Next(std::int32_t Range) override {
        std::uniform_int_distribution<std::int32_t> Uniform(0, Range - 1);
        return Uniform(Engine);
    }

private:
    // Until it is seeded, the engine starts from its fixed default seed and repeats the same
    // sequence on each run.
    std::mt19937 Engine;
};

TStandardRandom StandardRandom;
TRandomSource* Installed = nullptr;

TRandomSource& Source() {
    return Installed != nullptr ? *Installed : StandardRandom;
}

std::uint32_t SystemTimeOfDayMs() {
    using namespace std::chrono;
    const auto SinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    constexpr std::int64_t MsPerDay = 24LL * 60 * 60 * 1000;
    // The remainder stays below 86,400,000, so it fits in 32 bits.
    return static_cast<std::uint32_t>(SinceEpoch.count() % MsPerDay);
}

std::uint32_t (*TimeOfDay)() = SystemTimeOfDayMs;

} // namespace

void Randomize() {
    Source().Seed(TimeOfDayMs());
}

std::uint32_t TimeOfDayMs() {
    return TimeOfDay();
}

void SetTimeOfDaySource(std::uint32_t (*Source)()) {
    TimeOfDay = Source != nullptr ? Source : SystemTimeOfDayMs;
}

std::int32_t Random(std::int32_t Range) {
    return Source().Next(Range);
}

void SetRandomSource(TRandomSource* Source) {
    Installed = Source;
}
