#pragma once

#include <cstdint>

// One click sample.
class TStat {
public:
    TStat() : TStat(0, 0.0, false) {}
    TStat(std::uint32_t ATime, double APrecision, bool AHit)
        : Time(ATime), Precision(APrecision), Hit(AHit) {}

    std::uint32_t Time; // ms from the previous release, or from the series start
    double Precision;   // in (0, 10000]
    bool Hit;           // the press lay within the target's radius
};
