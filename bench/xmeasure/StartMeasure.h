#pragma once

// Start-up, memory and idle cost.

#include <cmath>
#include <string>

struct StartFigures {
    double StartupMs = NAN;
    double StartupCpuMs = NAN;
    double HwmPaintKb = NAN;
    double HwmIdleKb = NAN;
    double IdleTicks = NAN;
    double IdleCpuMs = NAN;
};

// Start-up to the first screen, memory and idle cost of one fresh process.
StartFigures MeasureStart(const std::string& Binary, double IdleSeconds);
