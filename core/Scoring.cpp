#include "core/Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The coordinate differences are signed 32-bit values; the subtraction wraps
// like the 32-bit arithmetic it stands for instead of overflowing.
std::int64_t AbsoluteDifference(std::int32_t From, std::int32_t To) {
    const auto Difference = static_cast<std::int32_t>(std::int64_t{From} - std::int64_t{To});
    return std::abs(std::int64_t{Difference});
}

} // namespace

Extended ClickDistance(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                       std::int32_t PressY) {
    const std::int64_t Dx = AbsoluteDifference(TargetX, PressX);
    const std::int64_t Dy = AbsoluteDifference(TargetY, PressY);
    const auto A = static_cast<Extended>(std::min(Dx, Dy));
    const auto B = static_cast<Extended>(std::max(Dx, Dy));
    if (A == 0) {
        return B;
    }
    // b * sqrt(1 + (a/b)^2) never squares the larger side; every step is
    // rounded to the extended format, which the scores depend on.
    const Extended Quotient = A / B;
    const Extended Square = Quotient * Quotient;
    const Extended Sum = 1 + Square;
    return B * std::sqrt(Sum);
}

TClickScore ScoreClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                       std::int32_t PressY) {
    const Extended Distance = ClickDistance(TargetX, TargetY, PressX, PressY);
    // D is rounded to a double once and every later step starts from that double.
    double D = static_cast<double>(Distance - 2);
    if (D < 0) {
        D = 0;
    }
    const Extended Base = static_cast<Extended>(D) + 10;
    const Extended Precision = 1'000'000.0L / (Base * Base);
    const bool Hit = static_cast<Extended>(D) + 2 <= 20;
    return TClickScore{static_cast<double>(Precision), Hit};
}
