#pragma once

#include "core/Extended.h"

#include <cstdint>

struct TClickScore {
    double Precision;
    bool Hit;
};

// Distance from target centre to press, in extended precision.
Extended ClickDistance(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                       std::int32_t PressY);

// Precision 1,000,000 / (D + 10)^2 with D = max(distance - 2, 0); a hit when the
// distance is at most the target radius.
TClickScore ScoreClick(std::int32_t TargetX, std::int32_t TargetY, std::int32_t PressX,
                       std::int32_t PressY);
