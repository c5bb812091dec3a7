#include "core/Scoring.h"

#include <algorithm>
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
    const Extended A = std::min(Dx, Dy);
    const Extended B = std::max(Dx, Dy);
    if (A == 0) {
        return B;
    }
    // b * sqrt(1 + (a/b)^2) never squares the larger side; every step is
    // rounded to the extended format, which the scores depend on.
    const Extended Quotient = A / B;
    const Extended Square = Quotient * Quotient;
    const Extended Sum = 1 + Square;
    return B * Sqrt(Sum);
}

TClickScore ScoreClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                       std::int32_t PressY) {
    const Extended Distance = ClickDistance(TargetX, TargetY, PressX, PressY);
    // D is rounded to a double once and every later step starts from that double.
    double D = (Distance - 2).ToDouble();
    if (D < 0) {
        D = 0;
    }
    const Extended Base = Extended(D) + 10;
    const Extended Precision = Extended(1'000'000) / (Base * Base);
    const bool Hit = Extended(D) + 2 <= 20;
    return TClickScore{Precision.ToDouble(), Hit};
}
